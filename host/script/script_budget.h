// What a scenario script may spend before it hands back a frame, and the
// memory it may hold: a script that never yields, grows without end or asks
// the libraries for unbounded work stops with an error instead of hanging or
// exhausting the host.
//
// Work is counted in units of about one Lua instruction: the instructions
// themselves (a count hook), the bytes the script allocates, and the work of
// the library functions whose cost is not in instructions (pattern matching,
// string building, table shifts and sorts, garbage collection), which charge
// it here before or while they do it. Counting makes the limit the same on
// every machine; a time limit behind it catches what no count sees.
#ifndef QUORVANE_HOST_SCRIPT_SCRIPT_BUDGET_H
#define QUORVANE_HOST_SCRIPT_SCRIPT_BUDGET_H

#include <chrono>
#include <cstddef>
#include <cstdint>

struct lua_State;
struct lua_Debug;

namespace host {

class ScriptBudget {
public:
    // 64 bits on every system: a charge worked out from a script's numbers
    // may pass what Windows' 32-bit long holds.
    using Units = std::int64_t;

    static constexpr Units kUnitsPerFrame = 100000000;
    static constexpr std::size_t kMemoryLimit = 64u << 20;
    static constexpr int kSecondsPerFrame = 10;
    // Bytes allocated per unit of work: copying memory costs about that.
    static constexpr Units kBytesPerUnit = 8;

    ScriptBudget() = default;
    ScriptBudget(const ScriptBudget &) = delete;
    ScriptBudget &operator=(const ScriptBudget &) = delete;

    // A Lua state whose every thread is counted here; null when Lua cannot
    // start. The budget must outlive the state.
    lua_State *NewState();
    // A frame's budget, from now.
    void Renew(lua_State *thread);

    // Charges work done (or about to be done) by a library function; raises
    // the script's error when the frame's budget is spent. Call it only
    // where a Lua error may be raised (no C++ object with a destructor alive
    // in the frames it unwinds).
    static void Charge(lua_State *L, Units units);

    // At a safe point (the count, a library function's charge): collects the
    // garbage once what the script holds passes halfway from what it held
    // after the last collection to the memory cap, so that the cap refuses
    // live data, not garbage the collector has not reached yet (Lua 5.1 does
    // not collect before it reports "not enough memory"). The collection is
    // charged a quarter of what collectgarbage's is.
    static void KeepRoom(lua_State *L);

    std::size_t Memory() const { return memory_; }

    // Whether the frame's budget is spent, also when the script caught the
    // error it raised (in a coroutine that died of it, or by pcall): such a
    // frame ends the script all the same. The message says what ran out.
    bool Exhausted();
    const char *ExhaustedMessage() const;

private:
    static void *Allocate(void *self, void *block, std::size_t oldSize, std::size_t newSize);
    static void CountInstructions(lua_State *L, lua_Debug *ar);
    static ScriptBudget &Of(lua_State *L);
    bool Spent();

    Units units_ = kUnitsPerFrame;
    std::size_t memory_ = 0;
    std::size_t collectAbove_ = kMemoryLimit / 2;  // KeepRoom's threshold
    bool collecting_ = false;
    std::chrono::steady_clock::time_point deadline_{};
    bool outOfTime_ = false;
};

}  // namespace host

#endif
