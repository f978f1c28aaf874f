/*
 * Reads a scenario into pieces and writes it back with the host's parts replaced. Parse splits the
 * text into lines and rejects UTF-16, lone-CR and NUL-holding text. It then walks the lines:
 * ordinary lines and unknown sections gather into Text pieces, while the environment, focus, ship
 * list and events sections each become one piece. From these it draws the date, the script, the
 * focus vessel, the ship blocks and the event lines. A ScenarioFile comes only from Parse, and
 * Render replays its pieces in file order with the snapshot's date, focus, ships and events
 * swapped in.
 */
#include "scenario_file.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "config_file.h"
#include "text/number_text.h"
#include "text/text_words.h"

namespace host {

const char kEventsSection[] = "QUORVANE_EVENTS";

namespace {

// A case-blind prefix test; a text shorter than the prefix never matches.
bool StartsWithNoCase(const std::string &text, const std::string &prefix) {
    return text.size() >= prefix.size() && EqualsNoCase(text.substr(0, prefix.size()), prefix);
}

// The blanks a line starts with, to write a replaced line as the file had it.
std::string Indent(const std::string &line) { return line.substr(0, line.find_first_not_of(" \t")); }

const double kJdOfMjdZero = 2400000.5;  // Julian date of MJD 0 [days]
const double kJdOfJ2000 = 2451545.0;    // Julian date of the epoch J2000 [days]
const double kDaysPerJulianYear = 365.25;
const double kEarliestMjd = -kJdOfMjdZero;  // JD 0, 4713 BC
const double kLatestMjd = 2973484;          // 1 January 10000

// "Date MJD d", "Date JD d" or "Date JE y" as a modified Julian date.
bool ReadDate(const std::vector<std::string> &w, double &mjd) {
    double value = 0;
    if (w.size() != 3 || !ParseDouble(w[2], value)) return false;
    // The system word is compared case-blind. Any other system, or a count other than three words,
    // fails.
    if (EqualsNoCase(w[1], "MJD")) {
        mjd = value;
    } else if (EqualsNoCase(w[1], "JD")) {
        mjd = value - kJdOfMjdZero;
    } else if (EqualsNoCase(w[1], "JE")) {
        // A Julian epoch counts Julian years from J2000. 'Date JE 2000' gives 2451545.0 -
        // 2400000.5 = MJD 51544.5, and 'JE 2001' adds 365.25 days.
        mjd = kJdOfJ2000 + (value - 2000.0) * kDaysPerJulianYear - kJdOfMjdZero;
    } else {
        return false;
    }
    // Beyond calendars (and near 1e308, beyond any step's reach: a second
    // added changes nothing) a date is no date.
    return mjd >= kEarliestMjd && mjd <= kLatestMjd;
}

class Parser {
public:
    Parser(const std::string &path, std::vector<std::string> lines) : path_(path), raw_(std::move(lines)) {}

    // Index of the END_<name> line closing the section opened at `begin`.
    bool FindEnd(size_t begin, const std::string &name, size_t &end, std::string &error) const {
        // The closer is the first later line that equals END_<name> after StripComment, compared
        // case-blind. The error names the opening line.
        for (size_t i = begin + 1; i < raw_.size(); ++i)
            if (EqualsNoCase(StripComment(raw_[i]), "END_" + name)) {
                end = i;
                return true;
            }
        error = Where(begin) + "BEGIN_" + name + " without END_" + name;
        return false;
    }

    std::string Where(size_t index) const { return path_ + ":" + std::to_string(index + 1) + ": "; }
    const std::vector<std::string> &Raw() const { return raw_; }

private:
    std::string path_;
    std::vector<std::string> raw_;
};

// Splits the text on LF and drops a CR before each LF. 'a', LF, LF, 'b', LF gives the three lines
// 'a', '' and 'b', because a final LF adds no empty line.
std::vector<std::string> SplitLines(const std::string &text, bool &crlf) {
    // A single CR LF anywhere makes Render end every line with CR LF.
    crlf = text.find("\r\n") != std::string::npos;
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(std::move(line));
        start = end + 1;
    }
    return lines;
}

}  // namespace

// The file is read in binary mode so that CR bytes reach Parse.
std::optional<ScenarioFile> ScenarioFile::Load(const std::string &path, std::string *error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error != nullptr) *error = path + ": cannot open the scenario file";
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return Parse(path, text.str(), error);
}

std::optional<ScenarioFile> ScenarioFile::Parse(const std::string &path, const std::string &text, std::string *error) {
    ScenarioFile scn(path);
    Parser p(path, SplitLines(text, scn.crlf_));
    const std::vector<std::string> &raw = p.Raw();
    auto fail = [&](const std::string &message) -> std::optional<ScenarioFile> {
        if (error != nullptr) *error = message;
        return std::nullopt;
    };
    // Text the line reader cannot take apart: said as what it is.
    if (text.compare(0, 2, "\xff\xfe") == 0 || text.compare(0, 2, "\xfe\xff") == 0 ||
        (text.size() >= 2 && (text[0] == '\0' || text[1] == '\0')))
        return fail(path + ": the file is UTF-16 text; a scenario is 8-bit text (ASCII or UTF-8), as the simulator reads it");
    // With no LF at all but some CR, the file's lines end in CR alone, and SplitLines would take
    // the whole file as one line.
    if (text.find('\n') == std::string::npos && text.find('\r') != std::string::npos)
        return fail(path + ": its lines end in a lone CR (carriage return); the simulator reads lines that end in LF "
                           "or CR LF");
    if (const size_t nul = text.find('\0'); nul != std::string::npos)
        return fail(path + ":" + std::to_string(std::count(text.begin(), text.begin() + static_cast<long>(nul), '\n') + 1) +
                    ": a NUL byte; a scenario is text");
    // Returns the trailing Text piece, first opening a new one when the last piece is a section.
    // Runs of ordinary lines therefore share one piece.
    auto textPiece = [&]() -> Piece & {
        if (scn.pieces_.empty() || scn.pieces_.back().kind != Kind::Text) scn.pieces_.push_back(Piece{});
        return scn.pieces_.back();
    };

    for (size_t i = 0; i < raw.size(); ++i) {
        const std::string s = StripComment(raw[i]);
        const bool indented = !raw[i].empty() && (raw[i][0] == ' ' || raw[i][0] == '\t');
        if (!StartsWithNoCase(s, "BEGIN_")) {
            textPiece().lines.push_back(raw[i]);
            continue;
        }
        // The section name is the first word after BEGIN_, uppercased. 'BEGIN_' alone gives an
        // empty name, which counts as an unknown section.
        const std::string name = Upper(Words(s.substr(6)).empty() ? "" : Words(s.substr(6))[0]);
        size_t end = 0;
        std::string why;
        Kind kind = Kind::Text;
        // Any other name stays Text. Such a section is kept verbatim but still needs its END_
        // line.
        if (name == "ENVIRONMENT") kind = Kind::Environment;
        if (name == "FOCUS") kind = Kind::Focus;
        if (name == "SHIPS") kind = Kind::Ships;
        if (name == kEventsSection) kind = Kind::Events;
        // The simulator finds a section only by a line that starts with its
        // name: an indented one is none, for it and so for this host.
        if (indented && kind != Kind::Text)
            return fail(p.Where(i) + "BEGIN_" + name + " is indented: a section starts at the start of a line (the "
                                     "simulator would not find this one)");
        if (indented) {
            textPiece().lines.push_back(raw[i]);
            continue;
        }
        // Has looks only at the pieces stored so far, so the second of two known sections with the
        // same name fails.
        if (kind != Kind::Text && scn.Has(kind)) return fail(p.Where(i) + "a second BEGIN_" + name + " section");

        if (kind == Kind::Ships) {
            // Vessel blocks "name:class" ... END, up to END_SHIPS.
            size_t k = i + 1;
            // Each pass reads one whole vessel block, and the loop leaves k on the END_SHIPS line.
            for (;; ++k) {
                if (k >= raw.size()) return fail(p.Where(i) + "BEGIN_SHIPS without END_SHIPS");
                const std::string header = StripComment(raw[k]);
                if (EqualsNoCase(header, "END_SHIPS")) break;
                if (header.empty())
                    return fail(p.Where(k) + "a blank or comment-only line in the ship list: the simulator reads every "
                                             "line there as a vessel 'name:class' and stops at this one");
                // The raw length, comment included, is what counts. A header of 256 bytes or more
                // fails, while 255 passes.
                if (raw[k].size() >= kSimulatorLineBuffer)
                    return fail(p.Where(k) + "a vessel header of " + std::to_string(raw[k].size()) +
                                " bytes; the simulator reads it into " + std::to_string(kSimulatorLineBuffer) +
                                " bytes and would drop the rest of the ship list from here");
                // A header needs a colon with text on both sides and no blank or tab anywhere.
                // 'ship1:Probe' passes; 'ship 1:Probe' and ':Probe' fail.
                const size_t colon = header.find(':');
                if (colon == std::string::npos || colon == 0 || colon + 1 == header.size() ||
                    header.find_first_of(" \t") != std::string::npos)
                    return fail(p.Where(k) + "a vessel block starts with 'name:class', not '" + Excerpt(header) + "'");
                Ship ship;
                // The header splits at its first colon, so 'a:b:c' names vessel a of class 'b:c'.
                ship.name = header.substr(0, colon);
                ship.className = header.substr(colon + 1);
                // One rule for names, so that the focus line that names this
                // vessel in a save reads again.
                for (const std::string *part : {&ship.name, &ship.className}) {
                    const std::string fault = NameFault(*part);
                    if (!fault.empty())
                        return fail(p.Where(k) + (part == &ship.name ? "the vessel name " : "the class name ") + fault);
                }
                ship.line = static_cast<int>(k + 1);
                const size_t head = k;
                // Body lines run up to the first END. Reaching END_SHIPS or the file's end first
                // fails the whole parse.
                for (++k;; ++k) {
                    if (k >= raw.size() || EqualsNoCase(StripComment(raw[k]), "END_SHIPS"))
                        return fail(p.Where(head) + "vessel block " + ship.name + " is not closed with END");
                    const std::string line = StripComment(raw[k]);
                    if (EqualsNoCase(line, "END")) break;
                    // Lines are kept without comments, blank ones are left out, and each keeps its
                    // 1-based number.
                    if (!line.empty()) ship.lines.push_back({static_cast<int>(k + 1), line});
                    // Long body lines are only recorded; only a header that is too long is
                    // refused.
                    if (raw[k].size() >= kSimulatorLineBuffer)
                        ship.longLines.push_back({static_cast<int>(k + 1), raw[k].size()});
                }
                scn.ships_.push_back(std::move(ship));
            }
            end = k;
        } else if (!p.FindEnd(i, name, end, why)) {
            return fail(why);
        }

        Piece piece;
        piece.kind = kind;
        // The piece holds every raw line from BEGIN_ through its closer, so untouched lines go
        // back as written, apart from line endings.
        piece.lines.assign(raw.begin() + static_cast<long>(i), raw.begin() + static_cast<long>(end) + 1);
        for (size_t k = i + 1; k < end; ++k) {
            const std::string line = StripComment(raw[k]);
            const std::vector<std::string> w = Words(line);
            if (kind == Kind::Environment && !w.empty() && EqualsNoCase(w[0], "Date")) {
                if (!ReadDate(w, scn.startMjd_))
                    return fail(p.Where(k) + "the date reads 'Date MJD <days>' (or JD, JE) from JD 0 to the year 9999 (MJD -2400000.5 to 2973484), not '" + Excerpt(line) + "'");
                // keyLine indexes piece.lines, which starts at the BEGIN_ line: BEGIN_ at index 10
                // and Date at index 12 give 2. A later Date line overrides both the date and
                // keyLine.
                piece.keyLine = static_cast<int>(k - i);
            }
            if (kind == Kind::Environment && !w.empty() && EqualsNoCase(w[0], "Script")) {
                if (w.size() != 2) return fail(p.Where(k) + "the script reads 'Script <name>', not '" + line + "'");
                if (!NameFault(w[1]).empty()) return fail(p.Where(k) + "the script name " + NameFault(w[1]));
                // The environment's lines are read in turn: the last Script line wins.
                if (scn.scriptLine_ != 0)
                    scn.warnings_.push_back(p.Where(k) + "a second Script line: only this one (" + w[1] +
                                            ") runs, not the one on line " + std::to_string(scn.scriptLine_) + " (" +
                                            scn.script_ + ")");
                scn.script_ = w[1];
                scn.scriptLine_ = static_cast<int>(k + 1);
            }
            // As with Date, a later Ship line replaces the focus, its line number and keyLine.
            if (kind == Kind::Focus && !w.empty() && EqualsNoCase(w[0], "Ship")) {
                if (w.size() != 2) return fail(p.Where(k) + "the focus reads 'Ship <name>', not '" + Excerpt(line) + "'");
                if (!NameFault(w[1]).empty()) return fail(p.Where(k) + "the focus vessel's name " + NameFault(w[1]));
                scn.focus_ = w[1];
                scn.focusLine_ = static_cast<int>(k + 1);
                piece.keyLine = static_cast<int>(k - i);
            }
            // Events keep their own comment rules; they are read later.
            if (kind == Kind::Events) scn.eventLines_.push_back({static_cast<int>(k + 1), raw[k]});
        }
        // An unknown section joins the surrounding Text piece, so the text before and after it
        // stays one piece.
        if (kind == Kind::Text) {
            Piece &t = textPiece();
            t.lines.insert(t.lines.end(), piece.lines.begin(), piece.lines.end());
        } else {
            scn.pieces_.push_back(std::move(piece));
        }
        i = end;
    }
    // A file without a ship list fails even when everything else parsed.
    if (!scn.Has(Kind::Ships)) return fail(path + ": no ship list (BEGIN_SHIPS ... END_SHIPS)");
    return scn;
}

bool ScenarioFile::Has(Kind kind) const {
    for (const Piece &p : pieces_)
        if (p.kind == kind) return true;
    return false;
}

// Each piece is written in order. The ship list is never copied; it is written fresh from the
// snapshot, without the original blocks' comments or blank lines.
std::string ScenarioFile::Render(const Snapshot &snapshot) const {
    std::vector<std::string> out;
    const std::string dateLine = "Date MJD " + FormatExact(snapshot.mjd, 10);
    // Replaces the key line, keeping its leading blanks. When the section had no key line, the
    // text is inserted, indented two spaces, right after the BEGIN_ line.
    auto keyed = [&](const Piece &piece, const std::string &text) {
        std::vector<std::string> lines = piece.lines;
        if (piece.keyLine >= 0) {
            lines[static_cast<size_t>(piece.keyLine)] = Indent(lines[static_cast<size_t>(piece.keyLine)]) + text;
        } else {
            lines.insert(lines.begin() + 1, "  " + text);
        }
        out.insert(out.end(), lines.begin(), lines.end());
    };
    // These write the sections a file lacks. A new environment or focus section is followed by one
    // blank line, and a focus section is left out when there is no focus vessel.
    auto environment = [&]() {
        out.insert(out.end(), {"BEGIN_ENVIRONMENT", "  System Sol", "  " + dateLine, "END_ENVIRONMENT", ""});
    };
    auto focus = [&]() {
        if (!snapshot.focus.empty()) out.insert(out.end(), {"BEGIN_FOCUS", "  Ship " + snapshot.focus, "END_FOCUS", ""});
    };
    // Writes nothing when there are no events. Otherwise it writes the section with each event
    // indented two spaces and no trailing blank line.
    auto events = [&]() {
        if (snapshot.events.empty()) return;
        out.push_back(std::string("BEGIN_") + kEventsSection);
        for (const std::string &e : snapshot.events) out.push_back("  " + e);
        out.push_back(std::string("END_") + kEventsSection);
    };
    auto ships = [&]() {
        out.push_back("BEGIN_SHIPS");
        for (const SavedShip &s : snapshot.ships) {
            out.push_back(s.name + ":" + s.className);
            for (const std::string &l : s.lines) out.push_back("  " + l);
            out.push_back("END");
        }
        out.push_back("END_SHIPS");
    };

    bool focusDropped = false;  // the blank lines that set it apart go with it
    for (const Piece &piece : pieces_) {
        // The flag lasts one piece, so only the Text piece right after a dropped focus loses its
        // leading blank lines.
        const bool afterDroppedFocus = focusDropped;
        focusDropped = false;
        switch (piece.kind) {
            case Kind::Text: {
                auto from = piece.lines.begin();
                while (afterDroppedFocus && from != piece.lines.end() && from->find_first_not_of(" \t") == std::string::npos)
                    ++from;
                out.insert(out.end(), from, piece.lines.end());
                break;
            }
            case Kind::Environment:
                keyed(piece, dateLine);
                break;
            case Kind::Focus:
                // Without a focus (no vessel left) the section goes: a ship it
                // named would not load again.
                if (!snapshot.focus.empty()) keyed(piece, "Ship " + snapshot.focus);
                focusDropped = snapshot.focus.empty();
                break;
            case Kind::Ships:
                // Missing environment and focus sections go just before the ship list, whatever
                // the file's order.
                if (!Has(Kind::Environment)) environment();
                if (!Has(Kind::Focus)) focus();
                ships();
                // New events go after the ship list, separated by one blank line.
                if (!Has(Kind::Events) && !snapshot.events.empty()) {
                    out.push_back("");
                    events();
                }
                break;
            case Kind::Events:
                // A section with nothing left to say goes with the blank lines
                // that set it apart, as a file that never had it.
                if (snapshot.events.empty()) {
                    while (!out.empty() && out.back().empty()) out.pop_back();
                }
                events();
                break;
        }
    }
    // Every line, the last one included, ends with the file's own line ending.
    const char *eol = crlf_ ? "\r\n" : "\n";
    std::string text;
    for (const std::string &l : out) text += l + eol;
    return text;
}

}  // namespace host
