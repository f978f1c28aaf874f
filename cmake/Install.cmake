# The installed tree is laid out like an installation of the simulator, as the
# build tree is: the programs and the host library at its root, the vessel
# modules in Modules/, and the add-on tree (Config/, Meshes/, Scenarios/, ...).
# The stand-in sound add-on stays in the build tree: installed, it could take
# the place of the real one. A build of the modules alone (for players)
# installs only the add-on: nothing at the tree's root, which is the
# simulator's own.
if(NOT QUORVANE_MODULES_ONLY)
  set_target_properties(quorvane-sim quorvane-selfcheck PROPERTIES INSTALL_RPATH "$ORIGIN")
  install(TARGETS quorvane-sim quorvane-selfcheck quorvane_host
    RUNTIME DESTINATION .
    LIBRARY DESTINATION .)
endif()
install(TARGETS quorvane_odd quorvane_even quorvane_stack
  LIBRARY DESTINATION Modules)
# What a run in the source tree may leave there (the sound log) stays out.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/addon/
  DESTINATION .
  PATTERN CMakeLists.txt EXCLUDE
  PATTERN OrbiterSound_Log.txt EXCLUDE)
# The licence goes with the documentation, where players look, not loose at
# the root of their simulator's folder.
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION Doc/Quorvane RENAME LICENSE.txt)
