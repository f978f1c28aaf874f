#include "script_budget.h"

#include <algorithm>
#include <cstdlib>

#include <lua.hpp>

namespace host {

static_assert(ScriptBudget::kSecondsPerFrame == 10 && ScriptBudget::kUnitsPerFrame == 100000000,
              "the messages name the limits");

namespace {

const int kHookInterval = 1000;  // instructions between two counts

}  // namespace

lua_State *ScriptBudget::NewState() {
    lua_State *L = lua_newstate(&ScriptBudget::Allocate, this);
    // Threads made later inherit the hook; the main thread has it too, for
    // what runs there (the host's own set-up).
    if (L != nullptr) Renew(L);
    return L;
}

void ScriptBudget::Renew(lua_State *thread) {
    units_ = kUnitsPerFrame;
    outOfTime_ = false;
    deadline_ = std::chrono::steady_clock::now() + std::chrono::seconds(kSecondsPerFrame);
    lua_sethook(thread, &ScriptBudget::CountInstructions, LUA_MASKCOUNT, kHookInterval);
}

ScriptBudget &ScriptBudget::Of(lua_State *L) {
    void *self = nullptr;
    lua_getallocf(L, &self);
    return *static_cast<ScriptBudget *>(self);
}

bool ScriptBudget::Spent() {
    if (units_ < 0) return true;
    if (!outOfTime_ && std::chrono::steady_clock::now() > deadline_) outOfTime_ = true;
    return outOfTime_;
}

void ScriptBudget::KeepRoom(lua_State *L) {
    ScriptBudget &self = Of(L);
    if (self.memory_ <= self.collectAbove_ || self.collecting_) return;
    self.collecting_ = true;
    // Charged as a quarter of what collectgarbage is charged: a collection
    // marks a long string at once, and the script did not ask for this one.
    self.units_ -= static_cast<Units>(self.memory_) / kBytesPerUnit / 4;
    lua_gc(L, LUA_GCCOLLECT, 0);
    self.collecting_ = false;
    const std::size_t kept = self.memory_ < kMemoryLimit ? self.memory_ : kMemoryLimit;
    // At least an eighth of the cap between two collections: near the cap
    // they would otherwise follow each other ever closer.
    self.collectAbove_ = std::max(kMemoryLimit / 2, kept + std::max((kMemoryLimit - kept) / 2, kMemoryLimit / 8));
}

void ScriptBudget::Charge(lua_State *L, Units units) {
    KeepRoom(L);
    ScriptBudget &self = Of(L);
    self.units_ -= units;
    if (!self.Spent()) return;
    // From here every instruction of this thread raises the error again, so
    // that a pcall around the work cannot swallow it and carry on.
    lua_sethook(L, &ScriptBudget::CountInstructions, LUA_MASKCOUNT, 1);
    // Without a place: the script's line is added where the error is reported.
    lua_pushstring(L, self.ExhaustedMessage());
    lua_error(L);
}

bool ScriptBudget::Exhausted() { return Spent(); }

const char *ScriptBudget::ExhaustedMessage() const {
    return outOfTime_ ? "ran for 10 s without handing back a frame (proc.skip)"
                      : "ran for 100 million instructions without handing back a frame (proc.skip)";
}

void ScriptBudget::CountInstructions(lua_State *L, lua_Debug *) { Charge(L, kHookInterval); }

void *ScriptBudget::Allocate(void *self, void *block, std::size_t oldSize, std::size_t newSize) {
    auto &s = *static_cast<ScriptBudget *>(self);
    if (newSize == 0) {
        std::free(block);
        s.memory_ -= oldSize;
        return nullptr;
    }
    if (newSize > oldSize) {
        const std::size_t growth = newSize - oldSize;
        if (s.memory_ + growth > kMemoryLimit) return nullptr;
        // No error can be raised here: the next count sees what was spent.
        s.units_ -= static_cast<Units>(growth) / kBytesPerUnit;
    }
    void *grown = std::realloc(block, newSize);
    if (grown != nullptr) s.memory_ = s.memory_ - oldSize + newSize;
    return grown;
}

}  // namespace host
