/*
 * Turns timed JSON scripts and typed console lines into ScriptCommand values, and a command back
 * into a short description. Both inputs meet in ReadScriptEntry, which finds the one member that
 * names the entry's kind and hands the entry to the reader for it. A script is read entry by
 * entry, gets source lines for its places and errors, and is sorted by time. A console short form
 * is first built into the JSON entry it stands for; quitting alone skips that way. Errors leave as
 * ContentError, and the readers count on LoadContext::Fail not returning.
 */
#include "app/script_commands.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <fstream>
#include <iterator>
#include <optional>

#include <fmt/format.h>

#include "input/input_mgr.h"
#include "platform/content/field_codec.h"
#include "platform/content/load_context.h"
#include "platform/core/enum_traits.h"
#include "platform/publishing/ad_mgr.h"
#include "platform/text/text_form.h"

namespace tumble {
namespace {

// The members that decide an entry's kind. A name added here needs its own branch in
// ReadScriptEntry, whose last branch takes whatever is left as "inputType".
constexpr std::string_view kKinds[] = {"event", "raise", "call", "ad",       "clock",
                                       "click", "touch", "aim",  "inputType"};

// Refuses members outside the list, so a misspelled optional one such as "fingr" is an error
// instead of being silently ignored. The scope adds the member's name to the place the error
// reports.
void OnlyMembers(const Json& j, std::initializer_list<std::string_view> allowed, std::string_view what,
                 LoadContext& context) {
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (std::find(allowed.begin(), allowed.end(), it.key()) != allowed.end()) continue;
        LoadContext::Scope scope(context, it.key());
        context.Fail(fmt::format("a {} entry has no member \"{}\"", what, it.key()));
    }
}

// Reads a text that must not be empty; a missing or wrongly typed member is left to ReadMember.
std::string ReadName(const Json& j, std::string_view member, LoadContext& context) {
    std::string name = ReadMember<std::string>(j, member, context);
    if (name.empty()) {
        LoadContext::Scope scope(context, member);
        context.Fail("expected a name, found an empty text");
    }
    return name;
}

// The event's name is resolved while reading, so an unknown one is reported with its place in the
// script and not when its time comes.
void ReadRaise(const Json& j, ScriptCommand& c, LoadContext& context) {
    OnlyMembers(j, {"time", "raise", "argument"}, "raise", context);
    const std::string name = ReadMember<std::string>(j, "raise", context);
    std::optional<EventId> id = EnumFromName<EventId>(name);
    if (!id) {
        LoadContext::Scope scope(context, "raise");
        context.Fail(fmt::format("unknown event id \"{}\"", name));
    }
    c.kind = CommandKind::Raise;
    // The optional is read without another test: Fail above has already left the function for an
    // unknown name.
    c.eventId = *id;
    // Any JSON value is kept as it is. DescribeCommand prints a null argument as if there were
    // none.
    if (j.contains("argument")) c.argument = j["argument"];
}

// Expects "call" to be present, which ReadScriptEntry has found before it chooses this reader. The
// target and method are checked as names only, not looked up.
void ReadCall(const Json& j, ScriptCommand& c, LoadContext& context) {
    OnlyMembers(j, {"time", "call"}, "call", context);
    LoadContext::Scope scope(context, "call");
    const Json& call = j["call"];
    if (!call.is_object())
        context.Fail("expected {\"target\": name, \"method\": name}, found " + detail::JsonKind(call));
    // The inner object has its own list of members; "argument" belongs in here, beside "target"
    // and "method", and is refused next to "call".
    OnlyMembers(call, {"target", "method", "argument"}, "call", context);
    if (!call.contains("target")) context.Fail("a call needs a \"target\"");
    if (!call.contains("method")) context.Fail("a call needs a \"method\"");
    c.kind = CommandKind::Call;
    c.target = ReadName(call, "target", context);
    c.method = ReadName(call, "method", context);
    if (call.contains("argument")) c.argument = call["argument"];
}

// The name is checked against the enum but stored as text. Errors take their place from the scopes
// the caller has open.
void AddOutcome(std::string name, ScriptCommand& c, LoadContext& context) {
    if (!EnumFromName<AdOutcome>(name))
        context.Fail(
            fmt::format("unknown advertisement outcome \"{}\" (Complete, ClosedEarly or NoFill)", name));
    c.outcomes.push_back(std::move(name));
}

// Accepts one outcome or a list and stores both as a list: "Complete" becomes a list of one. The
// order given is kept, and an empty list is refused.
void ReadAd(const Json& j, ScriptCommand& c, LoadContext& context) {
    OnlyMembers(j, {"time", "ad"}, "ad", context);
    c.kind = CommandKind::Ad;
    LoadContext::Scope scope(context, "ad");
    const Json& ad = j["ad"];
    if (ad.is_string()) {
        AddOutcome(ad.get<std::string>(), c, context);
        return;
    }
    if (!ad.is_array() || ad.empty())
        context.Fail("expected an outcome name or a list of them, found " + detail::JsonKind(ad));
    for (size_t i = 0; i < ad.size(); ++i) {
        // Adds the element's index to the place, so an error in a list points at the outcome that
        // caused it.
        LoadContext::Scope element(context, i);
        if (!ad[i].is_string()) context.Fail("expected an outcome name, found " + detail::JsonKind(ad[i]));
        AddOutcome(ad[i].get<std::string>(), c, context);
    }
}

// A clock entry takes a time, an offset as text, or a bare number of seconds.
void ReadClock(const Json& j, ScriptCommand& c, LoadContext& context) {
    OnlyMembers(j, {"time", "clock"}, "clock", context);
    c.kind = CommandKind::Clock;
    LoadContext::Scope scope(context, "clock");
    const Json& clock = j["clock"];
    std::optional<ClockMove> move;
    if (clock.is_number()) {
        double seconds = 0;
        FieldCodec<double>::Read(clock, seconds, context);
        // The number goes through text so that ParseClockMove applies the same limits to both
        // forms: 1.5 is handed over as "1.5".
        move = ParseClockMove(fmt::format("{}", seconds));
    } else if (clock.is_string()) {
        move = ParseClockMove(clock.get<std::string>());
    } else {
        context.Fail("expected a time or an offset, found " + detail::JsonKind(clock));
    }
    // Reached by the number and the text form alike, for whatever ParseClockMove turned down.
    if (!move)
        context.Fail(
            "expected a time such as \"2026-06-06T20:00:00+00:00\" or an offset such as \"-10m\", \"+2h\", "
            "\"+3d\" or a number of seconds (at most 1e11)");
    c.clock = *move;
}

// Only an empty path is refused here; whether such a node exists is not checked while reading.
void ReadClick(const Json& j, ScriptCommand& c, LoadContext& context) {
    OnlyMembers(j, {"time", "click"}, "click", context);
    c.kind = CommandKind::Click;
    c.path = ReadName(j, "click", context);
}

// One phase of a finger's touch: "down" and "move" need a node in "at", "up" may do without. A
// full press is therefore at least two entries.
void ReadTouch(const Json& j, ScriptCommand& c, LoadContext& context) {
    OnlyMembers(j, {"time", "touch", "at", "by", "finger"}, "touch", context);
    c.kind = CommandKind::Touch;
    const std::string phase = ReadMember<std::string>(j, "touch", context);
    if (phase == "down") {
        c.phase = ScriptTouch::Down;
    } else if (phase == "move") {
        c.phase = ScriptTouch::Move;
    } else if (phase == "up") {
        c.phase = ScriptTouch::Up;
    } else {
        LoadContext::Scope scope(context, "touch");
        context.Fail(fmt::format("expected \"down\", \"move\" or \"up\", found \"{}\"", phase));
    }
    // The node is read before the offset because the test under "by" looks at whether the path was
    // filled.
    if (j.contains("at")) {
        c.path = ReadName(j, "at", context);
    } else if (c.phase != ScriptTouch::Up) {
        context.Fail(fmt::format("a touch \"{}\" needs the UI node it is \"at\"", phase));
    }
    if (j.contains("by")) {
        // This can only be an "up" without "at", as the other phases have failed above by now.
        if (c.path.empty()) {
            LoadContext::Scope scope(context, "by");
            context.Fail("\"by\" is an offset from the node \"at\"; give one");
        }
        c.offset = ReadMember<Vector2>(j, "by", context);
    }
    // Without this member the command keeps its default finger. A given one has to be from 0 to
    // kMaxFingers - 1.
    if (j.contains("finger")) {
        c.finger = ReadMember<int32_t>(j, "finger", context);
        if (c.finger < 0 || c.finger >= kMaxFingers) {
            LoadContext::Scope scope(context, "finger");
            context.Fail(fmt::format("expected a finger from 0 to {}", kMaxFingers - 1));
        }
    }
}

// The form of the value chooses the target: an array is a point in the world, a text is a node
// path. One of the two is filled, and DescribeCommand tells them apart by whether worldPoint holds
// a value.
void ReadAim(const Json& j, ScriptCommand& c, LoadContext& context) {
    OnlyMembers(j, {"time", "aim"}, "aim", context);
    c.kind = CommandKind::Aim;
    const Json& aim = j["aim"];
    if (aim.is_array()) {
        c.worldPoint = ReadMember<Vector3>(j, "aim", context);
        const Vector3 p = *c.worldPoint;
        // One infinite or NaN coordinate is enough to refuse the point.
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) {
            LoadContext::Scope scope(context, "aim");
            context.Fail("expected a finite world point");
        }
    } else if (aim.is_string()) {
        c.path = ReadName(j, "aim", context);
    } else {
        LoadContext::Scope scope(context, "aim");
        context.Fail("expected a node path or a world point [x, y, z], found " + detail::JsonKind(aim));
    }
}

// Checked against the enum's names here, but kept as text in the command.
void ReadInputType(const Json& j, ScriptCommand& c, LoadContext& context) {
    OnlyMembers(j, {"time", "inputType"}, "inputType", context);
    c.kind = CommandKind::InputType;
    c.inputType = ReadMember<std::string>(j, "inputType", context);
    if (!EnumFromName<InputType>(c.inputType)) {
        LoadContext::Scope scope(context, "inputType");
        context.Fail(
            fmt::format("unknown input type \"{}\" (None, Keyboard, Mouse, Gamepad or Touch)", c.inputType));
    }
}

}  // namespace

// Reads one entry of either source. With timed set, "time" is required and must be 0 or more;
// without it, "time" is refused. The command is returned only when the whole entry was accepted,
// since each error leaves by Fail.
ScriptCommand ReadScriptEntry(const Json& j, LoadContext& context, bool timed) {
    if (!j.is_object()) context.Fail("expected an entry object, found " + detail::JsonKind(j));
    ScriptCommand c;
    // The file and the JSON place. ReadScript replaces this with the file and line after the entry
    // is read.
    c.where = fmt::format("{}: {}", context.File(), context.Location());
    if (timed) {
        if (!j.contains("time")) context.Fail("an entry needs a \"time\"");
        c.time = ReadMember<double>(j, "time", context);
        if (c.time < 0) {
            LoadContext::Scope scope(context, "time");
            context.Fail("expected a time of 0 or more");
        }
    } else if (j.contains("time")) {
        LoadContext::Scope scope(context, "time");
        context.Fail("a console entry runs at once and takes no \"time\"");
    }
    std::string_view kind;
    // The loop goes on after the first match to find a second one. An entry with both "raise" and
    // "click" fails, naming the two, rather than having one picked by the order of kKinds.
    for (std::string_view k : kKinds) {
        if (!j.contains(std::string(k))) continue;
        if (!kind.empty())
            context.Fail(fmt::format("an entry has one of \"{}\" and \"{}\", not both", kind, k));
        kind = k;
    }
    if (kind.empty())
        context.Fail(
            "an entry needs one of \"event\", \"raise\", \"call\", \"ad\", \"clock\", \"click\", \"touch\", "
            "\"aim\" or \"inputType\"");
    if (kind == "event") {
        c.kind = CommandKind::Input;
        if (timed) {
            c.input = ReadInputEvent(j, context);
        } else {
            // A console entry has no time, so a copy gets 0 and goes through the same reader as a
            // script's event. The caller's entry stays unchanged.
            Json withTime = j;
            withTime["time"] = 0;
            c.input = ReadInputEvent(withTime, context);
        }
    } else if (kind == "raise") {
        ReadRaise(j, c, context);
    } else if (kind == "call") {
        ReadCall(j, c, context);
    } else if (kind == "ad") {
        ReadAd(j, c, context);
    } else if (kind == "clock") {
        ReadClock(j, c, context);
    } else if (kind == "click") {
        ReadClick(j, c, context);
    } else if (kind == "touch") {
        ReadTouch(j, c, context);
    } else if (kind == "aim") {
        ReadAim(j, c, context);
    } else {
        // What remains is "inputType", as the loop above lets no other name through.
        ReadInputType(j, c, context);
    }
    return c;
}

namespace {

// The line (from 1) on which each element of the top-level array starts, for text that parsed as JSON.
std::vector<size_t> ElementLines(std::string_view text) {
    std::vector<size_t> lines;
    size_t line = 1;
    int depth = 0;
    bool inString = false;
    bool expectElement = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\n') ++line;
        if (inString) {
            if (c == '\\') {
                // Steps over the escaped character, so that an escaped quote does not end the
                // string.
                ++i;
            } else if (c == '"') {
                inString = false;
            }
            continue;
        }
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') continue;
        // Has to come before the brackets are counted: the element's own opening brace would raise
        // the depth to 2 and its start would be missed. The test for the closing bracket keeps an
        // empty array from getting a line.
        if (depth == 1 && expectElement && c != ']') {
            lines.push_back(line);
            expectElement = false;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth == 1) expectElement = true;
        } else if (c == ']' || c == '}') {
            --depth;
        } else if (c == ',' && depth == 1) {
            // A comma directly inside the array announces the next element, which may start some
            // lines further down.
            expectElement = true;
        }
    }
    return lines;
}

// The entry index a JSON place starts with ("/3/call" is 3), if it does.
std::optional<size_t> EntryOf(std::string_view location) {
    // The shortest place with an index is a slash and one digit, so an empty place or a lone slash
    // has none.
    if (location.size() < 2 || location[0] != '/') return std::nullopt;
    size_t index = 0;
    const auto [end, error] = std::from_chars(location.data() + 1, location.data() + location.size(), index);
    // The number must end at a slash or at the end of the text: "/3/call" gives 3, while "/3x"
    // gives nothing.
    if (error != std::errc() || (end != location.data() + location.size() && *end != '/'))
        return std::nullopt;
    return index;
}

std::vector<ScriptCommand> ReadScript(std::string_view text, const std::string& source) {
    // Taken before the parse, since the handler for a parse error already needs the lines.
    const std::vector<size_t> lines = ElementLines(text);
    // Gives 0 when no line was found for an entry; real lines count from 1.
    const auto lineOf = [&](size_t i) { return i < lines.size() ? lines[i] : size_t{0}; };
    Json root;
    try {
        root = ParseJsonText(text, source);
    } catch (const ContentError& e) {
        // A value the parser refused inside an entry (a number no double holds): the entry's line too.
        const std::optional<size_t> entry = EntryOf(e.Location());
        // An error that belongs to no entry, or to one without a known line, goes on unchanged.
        if (!entry || *entry >= lines.size()) throw;
        throw ContentError(fmt::format("{}:{}", source, lineOf(*entry)), e.Location(), e.Message());
    }
    LoadContext context{source, nullptr};
    // Declared outside the guarded function so that the handler below still knows which entry was
    // being read when it failed.
    size_t reading = 0;
    try {
        return context.Guard([&] {
            if (!root.is_array())
                context.Fail("expected an array of entries, found " + detail::JsonKind(root));
            std::vector<ScriptCommand> commands;
            commands.reserve(root.size());
            for (reading = 0; reading < root.size(); ++reading) {
                LoadContext::Scope scope(context, reading);
                commands.push_back(ReadScriptEntry(root[reading], context, true));
                // Set before the sort, as the index matches the source line only while the
                // commands are in file order.
                commands.back().where = fmt::format("{}:{}", source, lineOf(reading));
            }
            // Scripts need not be written in order of time. The sort is stable, so entries with
            // equal times run in the order they are written: times 2, 1, 1 become the two of time
            // 1 in file order, then 2.
            std::stable_sort(commands.begin(), commands.end(),
                             [](const ScriptCommand& a, const ScriptCommand& b) { return a.time < b.time; });
            return commands;
        });
    } catch (const ContentError& e) {
        // The entry's line beside the JSON place, so that an editor jumps to it.
        if (!root.is_array() || reading >= root.size()) throw;
        throw ContentError(fmt::format("{}:{}", source, lineOf(reading)), e.Location(), e.Message());
    }
}

}  // namespace

// The source is a name for places and error messages; nothing is opened under it. The commands
// come back sorted by time.
std::vector<ScriptCommand> ParseScript(std::string_view json, std::string_view source) {
    return ReadScript(json, std::string(source));
}

std::vector<ScriptCommand> ReadScriptFile(const std::filesystem::path& file) {
    // Binary mode hands the bytes over unchanged; the carriage returns that may remain count as
    // blanks in ElementLines.
    std::ifstream in(file, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Tested after reading, so that one check covers a file that did not open and a read that
    // broke off. An empty file that could be read passes and is left to the JSON parser.
    if (!in.is_open() || in.bad()) throw ContentError(file.string(), "", "cannot be read");
    return ReadScript(text, file.string());
}

namespace {

// Splits at runs of white space; blanks at either end make no empty words.
std::vector<std::string> Words(std::string_view line) {
    std::vector<std::string> words;
    size_t i = 0;
    while (i < line.size()) {
        // The cast is needed because isspace is undefined for negative values, which bytes of
        // non-ASCII text have where char is signed.
        while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i])))
            ++i;
        size_t start = i;
        while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i])))
            ++i;
        if (i > start) words.emplace_back(line.substr(start, i - start));
    }
    return words;
}

// The rest of the line after `count` words, trimmed: an argument may hold spaces ("text with spaces").
std::string Rest(std::string_view line, size_t count) {
    // Works on the line and not on the split words, so blanks inside the rest survive. Skipping 3
    // words of "call Door Open  two  words " leaves "two  words", with both inner spaces.
    size_t i = 0;
    for (size_t w = 0; w < count; ++w) {
        while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i])))
            ++i;
        while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i])))
            ++i;
    }
    std::string_view rest = line.substr(i);
    while (!rest.empty() && std::isspace(static_cast<unsigned char>(rest.front())))
        rest.remove_prefix(1);
    while (!rest.empty() && std::isspace(static_cast<unsigned char>(rest.back())))
        rest.remove_suffix(1);
    return std::string(rest);
}

// JSON when the text is JSON, else the text itself.
Json ArgumentOf(const std::string& text) {
    // Typing 5 gives a number, true a boolean, and hello, which is no JSON, the text itself. To
    // pass the text 5 it has to be typed with its quotes.
    try {
        return ParseJsonText(text, "console");
    } catch (const ContentError&) {
        return Json(text);
    }
}

}  // namespace

// Takes a JSON entry or a short form, and throws ContentError for an empty line, an unknown verb
// or missing words.
ScriptCommand ParseConsoleLine(std::string_view line) {
    const std::vector<std::string> words = Words(line);
    if (words.empty()) throw ContentError("console", "", "an empty line says nothing");
    // The first word is not empty, as Words leaves empty ones out, so front can be read. The whole
    // line goes to the parser, since the entry may contain blanks.
    if (words[0].front() == '{') {
        Json entry = ParseJsonText(line, "console");
        LoadContext context{"console", nullptr};
        return context.Guard([&] { return ReadScriptEntry(entry, context, false); });
    }
    // The short forms become the entry they stand for, so both forms are checked by one reader.
    const std::string& verb = words[0];
    Json entry = Json::object();
    // The count includes the verb itself: "raise" with its event id needs 2.
    const auto need = [&](size_t count, std::string_view usage) {
        if (words.size() < count) throw ContentError("console", "", fmt::format("usage: {}", usage));
    };
    // Returned directly, because ReadScriptEntry knows no such kind; for the same reason a script
    // has no entry that quits.
    if (verb == "quit" || verb == "exit") {
        ScriptCommand quit;
        quit.kind = CommandKind::Quit;
        quit.where = "console";
        return quit;
    } else if (verb == "raise") {
        need(2, "raise EventId [argument]");
        entry["raise"] = words[1];
        // The rest of the line is one argument, so a text with spaces needs no quotes.
        if (words.size() > 2) entry["argument"] = ArgumentOf(Rest(line, 2));
    } else if (verb == "call") {
        need(3, "call Target Method [argument]");
        entry["call"] = Json{{"target", words[1]}, {"method", words[2]}};
        if (words.size() > 3) entry["call"]["argument"] = ArgumentOf(Rest(line, 3));
    } else if (verb == "ad") {
        need(2, "ad Complete|ClosedEarly|NoFill ...");
        // The words after the verb become a list even when there is just one, which ReadAd accepts
        // like a single name.
        entry["ad"] = Json(std::vector<std::string>(words.begin() + 1, words.end()));
    } else if (verb == "clock") {
        need(2, "clock 2026-06-06T20:00:00+00:00 | clock +2h");
        if (words.size() > 2) throw ContentError("console", "", "usage: clock TIME|OFFSET");
        // Passed on as text even if it is a plain number, so it takes the text branch of
        // ReadClock.
        entry["clock"] = words[1];
    } else if (verb == "click") {
        need(2, "click Path/To/Node");
        // The whole rest of the line is the path, so node names may contain spaces.
        entry["click"] = Rest(line, 1);
    } else if (verb == "aim") {
        need(2, "aim Path/To/Node");
        // The short form gives a text, hence a node path; a world point needs the JSON form with
        // an array.
        entry["aim"] = Rest(line, 1);
    } else if (verb == "inputType") {
        need(2, "inputType Keyboard|Touch");
        entry["inputType"] = words[1];
    } else {
        // "touch" and "event" have no short form and are typed as JSON entries.
        throw ContentError(
            "console", "",
            fmt::format("unknown command \"{}\" (raise, call, ad, clock, click, aim, inputType, "
                        "quit, or a JSON entry)",
                        verb));
    }
    LoadContext context{"console", nullptr};
    return context.Guard([&] { return ReadScriptEntry(entry, context, false); });
}

// The description stands for the command in the report's timeline, in a form close to what is
// typed at the console.
std::string DescribeCommand(const ScriptCommand& c) {
    // A leading space is part of the result, so a command without an argument gets no trailing
    // blank. dump keeps the quotes around a text, which sets the text "5" apart from the number 5.
    const auto argument = [&] { return c.argument.is_null() ? std::string() : " " + c.argument.dump(); };
    switch (c.kind) {
        case CommandKind::Input:
            return fmt::format("input {}", ToString(c.input.type));
        case CommandKind::Raise:
            return fmt::format("raise {}{}", ToString(c.eventId), argument());
        case CommandKind::Call:
            return fmt::format("call {}.{}{}", c.target, c.method, argument());
        case CommandKind::Ad: {
            std::string text = "ad";
            for (const std::string& o : c.outcomes)
                text += " " + o;
            return text;
        }
        case CommandKind::Clock:
            // A set time takes precedence over an offset. The offset is printed with its sign even
            // when positive, so it cannot be read as a time.
            return c.clock.at ? "clock " + c.clock.at->ToRoundTripString()
                              : fmt::format("clock {:+}s", c.clock.seconds);
        case CommandKind::Click:
            return "click " + c.path;
        case CommandKind::Touch: {
            // Indexed by the value of ScriptTouch, so the names have to stay in the order of its
            // values, and a new phase needs a name here.
            static constexpr std::string_view kPhases[] = {"down", "move", "up"};
            std::string text =
                fmt::format("touch {} finger {}", kPhases[static_cast<size_t>(c.phase)], c.finger);
            if (!c.path.empty()) text += " at " + c.path;
            // An offset of zero is left out, whether it was given or not.
            if (c.offset != Vector2(0, 0)) text += " by " + TextForm(c.offset);
            return text;
        }
        case CommandKind::Aim:
            return "aim at " + (c.worldPoint ? TextForm(*c.worldPoint) : c.path);
        case CommandKind::InputType:
            return "inputType " + c.inputType;
        case CommandKind::Quit:
            return "quit";
    }
    // Reached for a kind without a case above, since the switch has no default branch.
    return "?";
}

}  // namespace tumble
