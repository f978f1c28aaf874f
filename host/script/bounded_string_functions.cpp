/*
 * Replaces rep, find, match, gmatch and gsub in Lua's string table with versions that charge their
 * work to the script's budget, and removes dump. The pattern functions set up a MatchState with
 * Begin, call Restart before each attempt at a new start in the subject, and call Match, which
 * recurses through DoMatch and the expansion, balance and capture helpers as Lua 5.1's
 * backtracking matcher does. Step counts matcher steps in the state and charges them in batches,
 * while depth bounds recursion and raises an error when exhausted. Captures stay in the state
 * until PushCaptures or PushOneCapture moves them onto the Lua stack. A find with no pattern
 * specials skips the matcher and charges by the bytes it compares.
 */
#include "bounded_string_functions.h"

#include <cctype>
#include <cmath>
#include <cstddef>
#include <cstring>

#include <lua.hpp>

#include "script_budget.h"

// Lua reports errors by a long jump: nothing in this file holds an object
// with a destructor across a call that may raise one.

namespace host {

namespace {

const char kEscape = '%';
// A find pattern with none of these bytes is searched for as plain text.
const char kSpecials[] = "^$*+?.([%-";
const int kMaxMatchDepth = 200;       // nesting of the matcher, as later Lua versions limit it
// Step charges 1024 × 2 = 2048 units each time its counter reaches 1024; steps counted since the
// last charge are not charged when a call returns.
const ScriptBudget::Units kStepsPerCharge = 1024;  // matcher steps between two charges
const ScriptBudget::Units kUnitsPerStep = 2;       // a step costs about two Lua instructions
// Both markers are negative, so they never collide with a real capture length, which is zero or
// more.
const std::ptrdiff_t kUnfinished = -1;  // capture lengths with a meaning
const std::ptrdiff_t kPosition = -2;

// Plain char may be signed; bytes of 128 and above would reach the ctype functions and comparisons
// as negative values without this.
unsigned char Byte(char c) { return static_cast<unsigned char>(c); }

struct MatchState {
    const char *sourceStart;
    const char *sourceEnd;
    lua_State *L;
    // Slots below level are in use, each either closed with a length or still marked.
    int level;  // captures open or closed
    // Match decrements it on entry and restores it on return; reaching zero raises "pattern too
    // complex".
    int depth;  // nesting left
    ScriptBudget::Units steps;  // not yet charged
    struct {
        const char *start;
        std::ptrdiff_t length;
    } capture[LUA_MAXCAPTURES];
};

// Only every 1024th step calls into the budget, keeping the per-step cost to an increment and a
// compare.
void Step(MatchState &ms) {
    if (++ms.steps < kStepsPerCharge) return;
    ms.steps = 0;
    ScriptBudget::Charge(ms.L, kStepsPerCharge * kUnitsPerStep);
}

// Before a new attempt at another place of the subject.
void Restart(MatchState &ms) {
    // Captures from a failed attempt are dropped; the uncharged step count is kept, so batching
    // carries across attempts.
    ms.level = 0;
    ms.depth = kMaxMatchDepth + 1;  // the first call is no nesting yet
}

int CheckCapture(MatchState &ms, int l) {
    // Turns the digit after '%' into a zero-based slot: '%1' becomes 0. A reference to a capture
    // still open, such as "(a%1)", is an error.
    l -= '1';
    if (l < 0 || l >= ms.level || ms.capture[l].length == kUnfinished)
        return luaL_error(ms.L, "invalid capture index");
    return l;
}

int CaptureToClose(MatchState &ms) {
    // Searches from the last opened slot, so ')' closes the innermost open capture.
    for (int level = ms.level - 1; level >= 0; --level)
        if (ms.capture[level].length == kUnfinished) return level;
    return luaL_error(ms.L, "invalid pattern capture");
}

// The end of the single-character class that starts at p (patterns end at
// their first zero byte, as in Lua 5.1).
const char *ClassEnd(MatchState &ms, const char *p) {
    // For "%a" it returns just past 'a'; inside brackets an escape skips the next byte, so "[%]]"
    // ends at the second ']', and the do-while takes the first byte after '[' or "[^" as a member,
    // so "[]]" holds ']'.
    switch (*p++) {
        case kEscape:
            if (*p == '\0') luaL_error(ms.L, "malformed pattern (ends with '%%')");
            return p + 1;
        case '[':
            if (*p == '^') p++;
            do {
                if (*p == '\0') luaL_error(ms.L, "malformed pattern (missing ']')");
                if (*(p++) == kEscape && *p != '\0') p++;
            } while (*p != ']');
            return p + 1;
        default:
            return p;
    }
}

bool MatchClass(int c, int cl) {
    bool res;
    // An upper-case class letter complements its lower-case class: %D matches non-digits. Any
    // other byte matches only itself, so %. matches '.'. The ctype tests follow the current C
    // locale.
    switch (std::tolower(cl)) {
        case 'a': res = std::isalpha(c) != 0; break;
        case 'c': res = std::iscntrl(c) != 0; break;
        case 'd': res = std::isdigit(c) != 0; break;
        case 'l': res = std::islower(c) != 0; break;
        case 'p': res = std::ispunct(c) != 0; break;
        case 's': res = std::isspace(c) != 0; break;
        case 'u': res = std::isupper(c) != 0; break;
        case 'w': res = std::isalnum(c) != 0; break;
        case 'x': res = std::isxdigit(c) != 0; break;
        case 'z': res = c == 0; break;
        default: return cl == c;
    }
    return std::islower(cl) ? res : !res;
}

// p at the '[', classEnd at its ']'.
bool MatchBracketClass(int c, const char *p, const char *classEnd) {
    // sig is what a member returns: true normally, false after '^', so "[^0-9]" rejects digits.
    bool sig = true;
    if (*(p + 1) == '^') {
        sig = false;
        p++;
    }
    while (++p < classEnd) {
        if (*p == kEscape) {
            p++;
            if (MatchClass(c, Byte(*p))) return sig;
        } else if (*(p + 1) == '-' && p + 2 < classEnd) {
            p += 2;
            if (Byte(*(p - 2)) <= c && c <= Byte(*p)) return sig;
        } else if (Byte(*p) == c) {
            return sig;
        }
    }
    return !sig;
}

bool SingleMatch(int c, const char *p, const char *ep) {
    switch (*p) {
        case '.': return true;
        case kEscape: return MatchClass(c, Byte(*(p + 1)));
        // ep is one past the class, so ep - 1 is its ']'.
        case '[': return MatchBracketClass(c, p, ep - 1);
        default: return Byte(*p) == c;
    }
}

// Declared ahead because Match and the helpers below call each other.
const char *Match(MatchState &ms, const char *s, const char *p);

const char *MatchBalance(MatchState &ms, const char *s, const char *p) {
    // p points at the two bytes after "%b"; both must exist.
    if (*p == '\0' || *(p + 1) == '\0') luaL_error(ms.L, "unbalanced pattern");
    if (s >= ms.sourceEnd || *s != *p) return nullptr;
    const char open = *p, close = *(p + 1);
    // For "%b()" on "(a(b))c" the count goes 1, 2, 1, 0 and the result points at 'c'.
    int count = 1;
    while (++s < ms.sourceEnd) {
        Step(ms);
        if (*s == close) {
            if (--count == 0) return s + 1;
        } else if (*s == open) {
            count++;
        }
    }
    return nullptr;
}

const char *MaxExpand(MatchState &ms, const char *s, const char *p, const char *ep) {
    // Greedy: counts the longest run of matching bytes, then tries the rest of the pattern from
    // the longest run down to zero. For "a*b" on "aab" the run is 2 and the rest matches at 'b' at
    // once.
    std::ptrdiff_t i = 0;
    while (s + i < ms.sourceEnd && SingleMatch(Byte(s[i]), p, ep)) {
        Step(ms);
        i++;
    }
    for (; i >= 0; --i) {
        const char *res = Match(ms, s + i, ep + 1);
        if (res != nullptr) return res;
    }
    return nullptr;
}

const char *MinExpand(MatchState &ms, const char *s, const char *p, const char *ep) {
    // Lazy: tries the rest first and takes one more byte only when that fails; its steps are
    // charged through the DoMatch calls Match makes.
    for (;;) {
        const char *res = Match(ms, s, ep + 1);
        if (res != nullptr) return res;
        if (s < ms.sourceEnd && SingleMatch(Byte(*s), p, ep)) {
            s++;
        } else {
            return nullptr;
        }
    }
}

const char *StartCapture(MatchState &ms, const char *s, const char *p, std::ptrdiff_t what) {
    const int level = ms.level;
    if (level >= LUA_MAXCAPTURES) luaL_error(ms.L, "too many captures");
    ms.capture[level].start = s;
    ms.capture[level].length = what;
    ms.level = level + 1;
    const char *res = Match(ms, s, p);
    // On failure the slot is released, so a later alternative can reuse it.
    if (res == nullptr) ms.level--;
    return res;
}

const char *EndCapture(MatchState &ms, const char *s, const char *p) {
    const int l = CaptureToClose(ms);
    ms.capture[l].length = s - ms.capture[l].start;
    const char *res = Match(ms, s, p);
    // Reopening the slot on failure lets backtracking close it again at another place.
    if (res == nullptr) ms.capture[l].length = kUnfinished;
    return res;
}

const char *MatchCapture(MatchState &ms, const char *s, int l) {
    l = CheckCapture(ms, l);
    const std::size_t length = static_cast<std::size_t>(ms.capture[l].length);
    // Charged by the referenced length before comparing, so a long back-reference costs in
    // proportion even when it fails.
    ScriptBudget::Charge(ms.L, static_cast<ScriptBudget::Units>(length) / ScriptBudget::kBytesPerUnit);
    if (static_cast<std::size_t>(ms.sourceEnd - s) >= length && std::memcmp(ms.capture[l].start, s, length) == 0)
        return s + length;
    return nullptr;
}

const char *DoMatch(MatchState &ms, const char *s, const char *p) {
    // Items needing no backtracking advance p and s in this loop instead of recursing, so only
    // branch points use depth.
    for (;;) {
        Step(ms);
        switch (*p) {
            case '(':
                if (*(p + 1) == ')') return StartCapture(ms, s, p + 2, kPosition);
                return StartCapture(ms, s, p + 1, kUnfinished);
            case ')':
                return EndCapture(ms, s, p + 1);
            case '\0':
                return s;
            case '$':
                // '$' anchors only as the last pattern byte; elsewhere it falls through and
                // matches a literal '$'.
                if (*(p + 1) == '\0') return s == ms.sourceEnd ? s : nullptr;
                break;
            case kEscape:
                if (*(p + 1) == 'b') {
                    s = MatchBalance(ms, s, p + 2);
                    if (s == nullptr) return nullptr;
                    // Skips '%', 'b' and the two delimiters.
                    p += 4;
                    continue;
                }
                if (*(p + 1) == 'f') {
                    p += 2;
                    if (*p != '[') luaL_error(ms.L, "missing '[' after '%%f' in pattern");
                    const char *ep = ClassEnd(ms, p);
                    // At the subject's start or end '\0' stands for the missing byte, so "%f[%w]"
                    // matches before a word at the start. The frontier holds where the previous
                    // byte is outside the set and the current one inside.
                    const char previous = s == ms.sourceStart ? '\0' : *(s - 1);
                    const char current = s < ms.sourceEnd ? *s : '\0';
                    if (MatchBracketClass(Byte(previous), p, ep - 1) || !MatchBracketClass(Byte(current), p, ep - 1))
                        return nullptr;
                    p = ep;
                    continue;
                }
                if (std::isdigit(Byte(*(p + 1)))) {
                    s = MatchCapture(ms, s, Byte(*(p + 1)));
                    if (s == nullptr) return nullptr;
                    p += 2;
                    continue;
                }
                // Other escapes, such as %a, are single-character classes handled below.
                break;
            default:
                break;
        }
        // A single-character class, perhaps repeated.
        const char *ep = ClassEnd(ms, p);
        const bool m = s < ms.sourceEnd && SingleMatch(Byte(*s), p, ep);
        switch (*ep) {
            case '?': {
                // Takes the optional byte only if the rest then matches; otherwise the item is
                // skipped and matching goes on without consuming.
                if (m) {
                    const char *res = Match(ms, s + 1, ep + 1);
                    if (res != nullptr) return res;
                }
                p = ep + 1;
                continue;
            }
            case '*':
                return MaxExpand(ms, s, p, ep);
            case '+':
                // '+' needs one match, then is greedy like '*' from the next byte.
                return m ? MaxExpand(ms, s + 1, p, ep) : nullptr;
            case '-':
                return MinExpand(ms, s, p, ep);
            default:
                if (!m) return nullptr;
                s++;
                p = ep;
                continue;
        }
    }
}

const char *Match(MatchState &ms, const char *s, const char *p) {
    // An error raised here leaves depth decremented, but the MatchState does not outlive the call
    // that raised it.
    if (ms.depth-- == 0) luaL_error(ms.L, "pattern too complex");
    const char *res = DoMatch(ms, s, p);
    ms.depth++;
    return res;
}

void PushOneCapture(MatchState &ms, int i, const char *s, const char *e) {
    // Past the open slots only index 0 is allowed, meaning a pattern without captures: the whole
    // match is pushed.
    if (i >= ms.level) {
        if (i != 0) luaL_error(ms.L, "invalid capture index");
        lua_pushlstring(ms.L, s, static_cast<std::size_t>(e - s));  // the whole match
        return;
    }
    const std::ptrdiff_t l = ms.capture[i].length;
    if (l == kUnfinished) luaL_error(ms.L, "unfinished capture");
    if (l == kPosition) {
        // A position capture pushes a 1-based index: "()" at the subject's first byte gives 1.
        lua_pushinteger(ms.L, ms.capture[i].start - ms.sourceStart + 1);
    } else {
        lua_pushlstring(ms.L, ms.capture[i].start, static_cast<std::size_t>(l));
    }
}

int PushCaptures(MatchState &ms, const char *s, const char *e) {
    // Without captures, a match pushes the whole matched text; find passes null, so it then adds
    // nothing to its two positions.
    const int levels = (ms.level == 0 && s != nullptr) ? 1 : ms.level;
    luaL_checkstack(ms.L, levels, "too many captures");
    for (int i = 0; i < levels; ++i) PushOneCapture(ms, i, s, e);
    return levels;
}

void Begin(MatchState &ms, lua_State *L, const char *s, std::size_t length) {
    ms.L = L;
    ms.sourceStart = s;
    ms.sourceEnd = s + length;
    ms.steps = 0;
    Restart(ms);
}

// A plain search, charged by the bytes it compares.
const char *Find(lua_State *L, const char *s, std::size_t length, const char *p, std::size_t plength) {
    if (plength == 0) return s;
    if (plength > length) return nullptr;
    // The last start where the needle still fits: length 10 with plength 3 gives s + 7.
    const char *last = s + (length - plength);
    const char *from = s;
    while (from <= last) {
        const void *hit = std::memchr(from, *p, static_cast<std::size_t>(last - from) + 1);
        if (hit == nullptr) {
            // A miss scanned the rest: charged as a hit's bytes are.
            const std::size_t scanned = static_cast<std::size_t>(last - from) + plength;
            ScriptBudget::Charge(L, 1 + static_cast<ScriptBudget::Units>(scanned / ScriptBudget::kBytesPerUnit));
            break;
        }
        const char *at = static_cast<const char *>(hit);
        const std::size_t compared = static_cast<std::size_t>(at - from) + plength;
        ScriptBudget::Charge(L, 1 + static_cast<ScriptBudget::Units>(compared / ScriptBudget::kBytesPerUnit));
        // memchr already matched the first byte, so only the remaining plength - 1 bytes are
        // compared.
        if (std::memcmp(at + 1, p + 1, plength - 1) == 0) return at;
        from = at + 1;
    }
    return nullptr;
}

std::ptrdiff_t RelativePosition(lua_Integer pos, std::size_t length) {
    // Negative positions count from the end: -1 with length 5 gives 5, and -10 gives -4, clamped
    // to 0.
    if (pos < 0) pos += static_cast<lua_Integer>(length) + 1;
    return pos >= 0 ? static_cast<std::ptrdiff_t>(pos) : 0;
}

int FindOrMatch(lua_State *L, bool find) {
    std::size_t length = 0, plength = 0;
    const char *s = luaL_checklstring(L, 1, &length);
    const char *p = luaL_checklstring(L, 2, &plength);
    // Converts the 1-based start to a zero-based offset, then clamps it to 0..length, so a start
    // past the end searches only the empty tail.
    std::ptrdiff_t init = RelativePosition(luaL_optinteger(L, 3, 1), length) - 1;
    if (init < 0) init = 0;
    if (static_cast<std::size_t>(init) > length) init = static_cast<std::ptrdiff_t>(length);
    // A true fourth argument forces a plain search; strpbrk stops at the pattern's first zero
    // byte.
    if (find && (lua_toboolean(L, 4) || std::strpbrk(p, kSpecials) == nullptr)) {
        const char *at = Find(L, s + init, length - static_cast<std::size_t>(init), p, plength);
        if (at != nullptr) {
            lua_pushinteger(L, at - s + 1);
            // Both ends are 1-based and inclusive: "ll" in "hello" gives 3 and 4.
            lua_pushinteger(L, at - s + static_cast<std::ptrdiff_t>(plength));
            return 2;
        }
    } else {
        MatchState ms;
        Begin(ms, L, s, length);
        // A leading '^' is stripped and limits the search to one attempt at the start offset.
        const bool anchor = *p == '^';
        if (anchor) p++;
        const char *s1 = s + init;
        do {
            Restart(ms);
            const char *res = Match(ms, s1, p);
            if (res != nullptr) {
                if (find) {
                    lua_pushinteger(L, s1 - s + 1);
                    // res is one past the match, so res - s is the 1-based inclusive end.
                    lua_pushinteger(L, res - s);
                    return PushCaptures(ms, nullptr, nullptr) + 2;
                }
                return PushCaptures(ms, s1, res);
            }
        } while (s1++ < ms.sourceEnd && !anchor);
    }
    lua_pushnil(L);
    return 1;
}

int StringFind(lua_State *L) { return FindOrMatch(L, true); }
int StringMatch(lua_State *L) { return FindOrMatch(L, false); }

int GmatchNext(lua_State *L) {
    std::size_t length = 0;
    // The upvalues are the subject, the pattern and the zero-based offset where the next search
    // begins; returning nothing ends a generic for.
    const char *s = lua_tolstring(L, lua_upvalueindex(1), &length);
    const char *p = lua_tostring(L, lua_upvalueindex(2));
    MatchState ms;
    Begin(ms, L, s, length);
    for (const char *src = s + lua_tointeger(L, lua_upvalueindex(3)); src <= ms.sourceEnd; src++) {
        Restart(ms);
        const char *e = Match(ms, src, p);
        if (e != nullptr) {
            lua_Integer next = e - s;
            // For "x*" on "ab" the first match is empty at offset 0, so the next call starts at 1
            // and the loop cannot repeat the same match.
            if (e == src) next++;  // an empty match: on by one at least
            lua_pushinteger(L, next);
            lua_replace(L, lua_upvalueindex(3));
            return PushCaptures(ms, src, e);
        }
    }
    return 0;
}

int StringGmatch(lua_State *L) {
    luaL_checkstring(L, 1);
    luaL_checkstring(L, 2);
    // Dropping extra arguments leaves exactly subject and pattern, which with the 0 offset become
    // the closure's three upvalues.
    lua_settop(L, 2);
    lua_pushinteger(L, 0);
    lua_pushcclosure(L, &GmatchNext, 3);
    return 1;
}

void AddString(MatchState &ms, luaL_Buffer &b, const char *s, const char *e) {
    std::size_t l = 0;
    const char *replacement = lua_tolstring(ms.L, 3, &l);
    // %0 adds the whole match, %1 to %9 a capture, and '%' before any other byte adds that byte,
    // so "%%" yields "%".
    for (std::size_t i = 0; i < l; ++i) {
        if (replacement[i] != kEscape) {
            luaL_addchar(&b, replacement[i]);
            continue;
        }
        i++;  // the escape
        if (!std::isdigit(Byte(replacement[i]))) {
            luaL_addchar(&b, replacement[i]);
        } else if (replacement[i] == '0') {
            luaL_addlstring(&b, s, static_cast<std::size_t>(e - s));
        } else {
            PushOneCapture(ms, replacement[i] - '1', s, e);
            luaL_addvalue(&b);
        }
    }
}

void AddValue(MatchState &ms, luaL_Buffer &b, const char *s, const char *e) {
    lua_State *L = ms.L;
    switch (lua_type(L, 3)) {
        case LUA_TNUMBER:
        case LUA_TSTRING:
            AddString(ms, b, s, e);
            return;
        // A function gets all captures as arguments; a table is indexed by the first capture, or
        // by the whole match without captures.
        case LUA_TFUNCTION: {
            lua_pushvalue(L, 3);
            const int n = PushCaptures(ms, s, e);
            lua_call(L, n, 1);
            break;
        }
        case LUA_TTABLE:
            PushOneCapture(ms, 0, s, e);
            lua_gettable(L, 3);
            break;
        default:
            break;
    }
    // lua_isstring is true for numbers too, so numeric results are accepted and converted.
    if (!lua_toboolean(L, -1)) {  // nil or false: the text stays
        lua_pop(L, 1);
        lua_pushlstring(L, s, static_cast<std::size_t>(e - s));
    } else if (!lua_isstring(L, -1)) {
        luaL_error(L, "invalid replacement value (a %s)", luaL_typename(L, -1));
    }
    luaL_addvalue(&b);
}

int StringGsub(lua_State *L) {
    std::size_t length = 0;
    const char *src = luaL_checklstring(L, 1, &length);
    const char *p = luaL_checkstring(L, 2);
    const int type = lua_type(L, 3);
    // The default limit, length + 1, is the number of empty matches a subject can hold, so it
    // never cuts a full pass short.
    const lua_Number most = luaL_optnumber(L, 4, static_cast<lua_Number>(length) + 1);
    luaL_argcheck(L, type == LUA_TNUMBER || type == LUA_TSTRING || type == LUA_TFUNCTION || type == LUA_TTABLE, 3,
                  "string/function/table expected");
    const bool anchor = *p == '^';
    if (anchor) p++;
    MatchState ms;
    Begin(ms, L, src, length);
    luaL_Buffer b;
    luaL_buffinit(L, &b);
    lua_Number n = 0;
    while (n < most) {
        Restart(ms);
        const char *e = Match(ms, src, p);
        if (e != nullptr) {
            n++;
            AddValue(ms, b, src, e);
        }
        // After a failed or empty match one byte is copied and the loop moves on, so it always
        // progresses: gsub("abc", "", "-") gives "-a-b-c-" and 4.
        if (e != nullptr && e > src) {
            src = e;
        } else if (src < ms.sourceEnd) {
            luaL_addchar(&b, *src++);
        } else {
            break;
        }
        if (anchor) break;
    }
    // Whatever the loop did not reach, after the last match or the anchor's one attempt, is
    // appended unchanged.
    luaL_addlstring(&b, src, static_cast<std::size_t>(ms.sourceEnd - src));
    luaL_pushresult(&b);
    lua_pushnumber(L, n);
    return 2;
}

// The size is known before anything is built: a result larger than a script
// may hold fails at once, and the work is charged up front.
int StringRep(lua_State *L) {
    std::size_t length = 0;
    const char *s = luaL_checklstring(L, 1, &length);
    // Floored; a count below 1, or NaN, which fails every comparison, gives the empty string.
    const lua_Number count = std::floor(luaL_checknumber(L, 2));
    if (length == 0 || !(count >= 1)) {
        lua_pushliteral(L, "");
        return 1;
    }
    // Computed in floating point, so the product is compared against the limit before anything
    // could overflow a size_t: 3 bytes × 4 is 12.
    const lua_Number total = count * static_cast<lua_Number>(length);
    if (total > static_cast<lua_Number>(ScriptBudget::kMemoryLimit))
        return luaL_error(L, "string.rep: a result of %f bytes is more than a script may hold (%d MiB)", total,
                          static_cast<int>(ScriptBudget::kMemoryLimit >> 20));
    const auto n = static_cast<std::size_t>(count);
    // One unit per copy plus the result's bytes divided by kBytesPerUnit.
    ScriptBudget::Charge(L, static_cast<ScriptBudget::Units>(n + static_cast<std::size_t>(total) / ScriptBudget::kBytesPerUnit));
    // Built whole in a block of the script's own memory (so the cap counts
    // it) and copied into the string: Lua 5.1's buffer adds a byte at a time
    // and holds about three times the result on the way.
    ScriptBudget::KeepRoom(L);
    const auto size = static_cast<std::size_t>(total);
    char *block = static_cast<char *>(lua_newuserdata(L, size));
    for (std::size_t i = 0; i < n; ++i) std::memcpy(block + i * length, s, length);
    lua_pushlstring(L, block, size);
    // Removes the block below the new string, so only the string is returned.
    lua_remove(L, -2);  // the block is garbage now
    return 1;
}

}  // namespace

void BoundStringFunctions(lua_State *L) {
    // Expects the string library's table under its global name; luaL_register with a null name
    // writes into the table at the top of the stack.
    lua_getglobal(L, LUA_STRLIBNAME);
    const luaL_Reg functions[] = {{"rep", &StringRep},       {"find", &StringFind}, {"match", &StringMatch},
                                  {"gmatch", &StringGmatch}, {"gsub", &StringGsub}, {nullptr, nullptr}};
    luaL_register(L, nullptr, functions);
    lua_pushnil(L);
    // Setting dump to nil takes it out of the string table.
    lua_setfield(L, -2, "dump");
    lua_pop(L, 1);
}

}  // namespace host
