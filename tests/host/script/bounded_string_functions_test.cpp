// The string functions a script gets give Lua's own results and errors, and
// end where Lua 5.1's own would recurse until the C stack overflows or run
// for as long as the pattern takes.
#include "script/bounded_string_functions.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include <lua.hpp>

#include "script/script_budget.h"
#include "script/script_libraries.h"

using ::testing::HasSubstr;

namespace {

// Shows every result of a call, or its error, as one text.
const char kHelpers[] = R"(
function show(...)
  local parts = {}
  for i = 1, select('#', ...) do parts[#parts + 1] = type((select(i, ...))) .. ':' .. tostring((select(i, ...))) end
  return table.concat(parts, ' ')
end
function collect(f, s, v)
  local all = {}
  for a, b, c in f, s, v do all[#all + 1] = show(a, b, c) end
  return table.concat(all, ' / ')
end
)";

std::string Evaluate(lua_State *L, const std::string &expression) {
    const std::string code = std::string(kHelpers) + "return show(pcall(function() return " + expression + " end))";
    if (luaL_loadbuffer(L, code.data(), code.size(), "=case") != 0 || lua_pcall(L, 0, 1, 0) != 0)
        return std::string("failed: ") + lua_tostring(L, -1);
    std::string result = lua_tostring(L, -1);
    lua_pop(L, 1);
    return result;
}

// Lua's own string library beside the script's.
class StringFunctions : public ::testing::TestWithParam<const char *> {
protected:
    void SetUp() override {
        plain = luaL_newstate();
        luaL_openlibs(plain);
        bounded = budget.NewState();
        ASSERT_NE(bounded, nullptr);
        host::OpenScriptLibraries(bounded);
    }
    void TearDown() override {
        lua_close(plain);
        lua_close(bounded);
    }
    lua_State *plain = nullptr;
    host::ScriptBudget budget;
    lua_State *bounded = nullptr;
};

TEST_P(StringFunctions, GiveLuasOwnResults) {
    const std::string expected = Evaluate(plain, GetParam());
    ASSERT_THAT(expected, Not(HasSubstr("failed:"))) << "the case itself is broken";
    EXPECT_EQ(Evaluate(bounded, GetParam()), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StringFunctions,
    ::testing::Values(
        // find: plain and with patterns, positions from either end
        "string.find('hello world', 'o w')", "string.find('hello', 'l', -2)", "string.find('hello', 'x')",
        "string.find('hello', '')", "string.find('hello', '', 10)", "string.find('a.b', '.', 1, true)",
        "string.find('aaab', 'a-b')", "string.find('key = value', '(%w+)%s*=%s*(%w+)')",
        "string.find('abc', '()b()')", "string.find('', 'x*')", "string.find('abcabc', 'abc', 2)",
        "string.find('aaaaaaaaab', 'aaab', 1, true)", "string.find('x', 'xy', 1, true)",
        // match: anchors, classes, sets, captures, back-references, balance, frontier
        "string.match('  trim  ', '^%s*(.-)%s*$')", "string.match('2026-12-12', '(%d+)-(%d+)-(%d+)')",
        "string.match('THE (quick) fox', '%f[%a]%a+')", "string.match('f(a(b)c)d', '%b()')",
        "string.match('abcabc', '(abc)%1')", "string.match('x=1', '[^=]+')", "string.match('a]b', '[]]')",
        "string.match('a-b', '[a%-]+')", "string.match('Hello', '[%u][%l]*')", "string.match('0x1F', '0x(%x+)$')",
        "string.match('a\\0b', '%z')", "string.match('a$b', 'a$b')", "string.match('^x', '^^x')",
        "string.match('abc', 'b', -1)", "string.match('hello', '.-(l+)(.*)')", "string.match('ab', 'a?b?c?')",
        "string.match('%', '%%')", "string.match('abc', '[a-')", "string.match('abc', '%')",
        "string.match('abc', '(()')", "string.match('abc', 'a)')", "string.match('abc', '%1')",
        "string.match('abc', '%b')", "string.match('abc', '%fx')", "string.match('THE END', '%f[%z]')",
        // gmatch, gsub with every kind of replacement
        "collect(string.gmatch('one two  three', '%a+'))", "collect(string.gmatch('k=v, a=b', '(%w+)=(%w+)'))",
        "collect(string.gmatch('abc', ''))", "collect(string.gmatch('^a^a', '^a'))",
        "string.gsub('hello world', 'o', '0')", "string.gsub('hello', '', '-')", "string.gsub('abc', '%w', '%0%0')",
        "string.gsub('hello world', '(%w+)', '<%1>')", "string.gsub('abc', 'b', '%%')",
        "string.gsub('$name is $age', '%$(%w+)', {name = 'Ada', age = 36})",
        "string.gsub('1 2 3', '%d', function(d) return d * 2 end)", "string.gsub('abc', '%w', function() end)",
        "string.gsub('abc', '^a', 'x')", "string.gsub('aaa', 'a', 'b', 2)", "string.gsub('abc', 'b', 7)",
        "string.gsub('abc', '(b)', '%2')", "string.gsub('abc', 'b', true)",
        "string.gsub('abc', 'b', function() return {} end)", "('x'):rep(3)", "string.rep('ab', 2.7)",
        "string.rep('ab', 0)", "string.rep('ab', -3)", "string.rep('', 5)", "string.rep(12, 2)",
        // the base library's replacements
        "xpcall(function() return 1, 2 end, print)", "xpcall(function() error('x') end, function(e) return e .. '!' end)",
        "xpcall(function() error({}) end, function(e) return type(e) end)",
        "xpcall(function() error('x') end, function(e) error('y') end)", "xpcall(error)",
        "loadstring('return ...')(1, 2)", "loadstring('return +', 'named')",
        "type(load(function() return nil end))", "load(function() return {} end)"));

// Inputs whose work Lua 5.1 does not bound: they end at once, mostly with
// an error.
struct Hostile {
    const char *expression;
    const char *outcome;  // a part of what Evaluate shows
};
void PrintTo(const Hostile &h, std::ostream *os) { *os << h.expression; }

class HostileStringFunctions : public ::testing::TestWithParam<Hostile> {
protected:
    host::ScriptBudget budget;
};

TEST_P(HostileStringFunctions, EndAtOnce) {
    lua_State *L = budget.NewState();
    ASSERT_NE(L, nullptr);
    host::OpenScriptLibraries(L);
    EXPECT_THAT(Evaluate(L, GetParam().expression), HasSubstr(GetParam().outcome));
    lua_close(L);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HostileStringFunctions,
    ::testing::Values(
        // One nesting of the matcher per optional item: the C stack overflowed.
        Hostile{"string.find(string.rep('a', 100000), string.rep('a?', 100000))", "pattern too complex"},
        Hostile{"string.find(string.rep('a', 200), string.rep('a?', 200))", "boolean:true number:1 number:200"},
        Hostile{"string.find(string.rep('a', 201), string.rep('a?', 201))", "pattern too complex"},
        // Searches that find nothing scanned all the same: charged by the bytes.
        Hostile{"(function() local s = string.rep('a', 2^20) for i = 1, 2000 do string.find(s, 'b', 1, true) end end)()",
                "million instructions"},
        Hostile{"(function() local s = string.rep('a', 2^20) for i = 1, 2000 do string.find(s, 'xyz') end end)()",
                "million instructions"},
        Hostile{"string.match(string.rep('a', 40), string.rep('(a)', 40))", "too many captures"},
        // Backtracking that takes longer than any frame (a loaded machine
        // may reach the time limit first).
        Hostile{"string.find(string.rep('a', 3000), '.-.-.-.-.-b')", "without handing back a frame"},
        Hostile{"string.gsub(string.rep('a', 3000), '.-.-.-b', 'x')", "without handing back a frame"},
        Hostile{"string.find(string.rep('a', 10000000), string.rep('a', 5000) .. 'b', 1, true)",
                "million instructions"},
        // Sizes checked before anything is built.
        Hostile{"string.rep('x', 1e9)", "more than a script may hold (64 MiB)"},
        Hostile{"string.rep('abc', 1e300)", "more than a script may hold"},
        // Lua 5.1 loops 2^31 times to make nothing.
        Hostile{"(function() for i = 1, 1e4 do string.rep('', 2^31 - 1) end return 'done' end)()", "string:done"},
        Hostile{"(function() for i = 1, 1e4 do string.rep('x', 1e7) end end)()", "million instructions"}),
    [](const auto &info) { return "case" + std::to_string(info.index); });

}  // namespace
