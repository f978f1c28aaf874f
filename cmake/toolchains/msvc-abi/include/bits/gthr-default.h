// Why: MinGW's POSIX-threads libstdc++ would pull in pthread.h, which the
// Microsoft run-time headers lack; the modules start no thread, so the
// single-threaded model is the true one.
#include <bits/gthr-single.h>
