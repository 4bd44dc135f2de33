#include "platform/content/json_text.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

#include <fmt/format.h>

#include "platform/content/content_error.h"
#include "platform/files/plain_file.h"

namespace tumble {

namespace {

// Builds the document from the library's events, as its own parser does, while it knows where it is: the
// library reports an error without the place, and deep nesting is refused before anything recurses over it.
class DocumentBuilder {
public:
    explicit DocumentBuilder(Json& root) : root_(root) {}

    bool null() { return Put(nullptr); }
    bool boolean(bool value) { return Put(value); }
    bool number_integer(Json::number_integer_t value) { return Put(value); }
    bool number_unsigned(Json::number_unsigned_t value) { return Put(value); }
    bool number_float(Json::number_float_t value, const Json::string_t&) { return Put(value); }
    bool string(Json::string_t& value) { return Put(std::move(value)); }
    bool binary(Json::binary_t& value) { return Put(Json::binary(std::move(value))); }
    bool start_object(std::size_t) { return Open(Json::object()); }
    bool start_array(std::size_t) { return Open(Json::array()); }
    bool key(Json::string_t& name) {
        // The member is made at once, as the library's own builder does; a repeated name reuses its slot.
        Level& top = levels_.back();
        auto member = top.value->get_ref<Json::object_t&>().emplace(std::move(name), nullptr).first;
        top.key = &member->first;
        top.member = &member->second;
        top.reading = true;
        return true;
    }
    bool end_object() { return Close(); }
    bool end_array() { return Close(); }
    bool parse_error(std::size_t, const std::string&, const Json::exception& e) {
        Refuse(fmt::format("is not valid JSON ({})", e.what()));
        return false;
    }

    // Set when the text was refused: where and why.
    std::optional<std::pair<std::string, std::string>> failure;

private:
    struct Level {
        Json* value;
        // Objects: the last member named and its slot (in the object, which grows no more while it is read).
        const std::string* key = nullptr;
        Json* member = nullptr;
        size_t count = 0;      // arrays: the elements begun
        bool reading = false;  // a member or an element is being read
    };

    Json* Place() {
        if (levels_.empty()) return &root_;
        Level& top = levels_.back();
        top.reading = true;
        if (top.value->is_array()) {
            ++top.count;
            top.value->push_back(nullptr);
            return &top.value->back();
        }
        return top.member;
    }
    void Done() {
        if (!levels_.empty()) levels_.back().reading = false;
    }
    bool Put(Json&& value) {
        *Place() = std::move(value);
        Done();
        return true;
    }
    bool Open(Json&& container) {
        if (levels_.size() >= kMaxJsonDepth) {
            Refuse(fmt::format("nests arrays and objects deeper than the limit of {} levels", kMaxJsonDepth));
            return false;
        }
        Json* slot = Place();
        *slot = std::move(container);
        levels_.push_back({slot});
        return true;
    }
    bool Close() {
        levels_.pop_back();
        Done();
        return true;
    }
    // The pointer of the value being read: the element or member in progress, else an array's next element
    // or the object itself.
    void Refuse(std::string message) {
        std::string location;
        for (const Level& level : levels_) {
            if (level.value->is_array()) {
                location += "/" + std::to_string(level.reading ? level.count - 1 : level.count);
            } else if (level.reading) {
                location += "/" + JsonPointerToken(*level.key);
            } else {
                break;
            }
        }
        failure.emplace(std::move(location), std::move(message));
    }

    Json& root_;
    std::vector<Level> levels_;
};

// Reads text that the library would take without complaint into the same document, nearly twice as fast:
// no per-character bookkeeping kept for error texts, and each object is made at its final size, so its
// members are never copied as it grows. It gives up at the first thing it does not take (any fault, a
// byte-order mark, nesting at the limit, a number it cannot convert exactly as the library does); the
// library then reads the text again and names the fault at its place.
class FastParser {
public:
    explicit FastParser(std::string_view text) : p_(text.data()), end_(text.data() + text.size()) {}

    bool Parse(Json& out) {
        SkipSpace();
        if (!Value(out, 0)) return false;
        SkipSpace();
        return p_ == end_;
    }

private:
    // Indented content is mostly runs of spaces: those go eight at a time.
    void SkipSpace() {
        constexpr uint64_t kSpaces = 0x2020202020202020u;
        for (;;) {
            while (end_ - p_ >= 8 && Load8(p_) == kSpaces)
                p_ += 8;
            if (p_ == end_ || (*p_ != ' ' && *p_ != '\n' && *p_ != '\r' && *p_ != '\t')) return;
            ++p_;
        }
    }
    static uint64_t Load8(const char* at) {
        uint64_t word;
        std::memcpy(&word, at, sizeof word);
        return word;
    }
    // Whether none of eight bytes ends a plain run of a string: a quote, a backslash, a control character
    // or a byte of a multi-byte character.
    static bool PlainWord(uint64_t word) {
        constexpr uint64_t kOnes = 0x0101010101010101u;
        constexpr uint64_t kHighs = 0x8080808080808080u;
        const auto hasZero = [](uint64_t v) { return (v - kOnes) & ~v & kHighs; };
        const uint64_t control = (word - kOnes * 0x20) & ~word & kHighs;  // a byte below 0x20
        return ((word & kHighs) | control | hasZero(word ^ (kOnes * '"')) | hasZero(word ^ (kOnes * '\\'))) ==
               0;
    }
    bool Take(char c) {
        if (p_ == end_ || *p_ != c) return false;
        ++p_;
        return true;
    }
    bool Word(std::string_view word) {
        if (static_cast<size_t>(end_ - p_) < word.size() || std::memcmp(p_, word.data(), word.size()) != 0)
            return false;
        p_ += word.size();
        return true;
    }

    // `depth` is the number of arrays and objects around the value.
    bool Value(Json& out, size_t depth) {
        if (p_ == end_) return false;
        switch (*p_) {
            case '{':
                return Object(out, depth);
            case '[':
                return Array(out, depth);
            case '"': {
                std::string text;
                if (!String(text)) return false;
                out = std::move(text);
                return true;
            }
            case 't':
                out = true;
                return Word("true");
            case 'f':
                out = false;
                return Word("false");
            case 'n':
                out = nullptr;
                return Word("null");
            default:
                return Number(out);
        }
    }

    bool Object(Json& out, size_t depth) {
        if (depth >= kMaxJsonDepth) return false;
        ++p_;
        SkipSpace();
        const size_t first = members_.size();
        if (!Take('}')) {
            for (;;) {
                if (p_ == end_ || *p_ != '"') return false;
                const size_t at = members_.size();
                members_.emplace_back();
                if (!String(members_[at].first)) return false;
                SkipSpace();
                if (!Take(':')) return false;
                SkipSpace();
                Json value;  // read apart: inner objects grow the member list
                if (!Value(value, depth + 1)) return false;
                members_[at].second = std::move(value);
                SkipSpace();
                if (Take(',')) {
                    SkipSpace();
                    continue;
                }
                if (Take('}')) break;
                return false;
            }
        }
        out = Json::object();
        auto& object = out.get_ref<Json::object_t&>();
        object.reserve(members_.size() - first);
        for (size_t i = first; i < members_.size(); ++i) {
            auto& [name, value] = members_[i];
            // A repeated name keeps its first place and takes the last value, as the library's parse does.
            auto same =
                std::find_if(object.begin(), object.end(), [&](const auto& m) { return m.first == name; });
            if (same != object.end()) {
                same->second = std::move(value);
            } else {
                object.emplace_back(std::move(name), std::move(value));
            }
        }
        members_.erase(members_.begin() + static_cast<std::ptrdiff_t>(first), members_.end());
        return true;
    }

    bool Array(Json& out, size_t depth) {
        if (depth >= kMaxJsonDepth) return false;
        ++p_;
        SkipSpace();
        out = Json::array();
        if (Take(']')) return true;
        auto& array = out.get_ref<Json::array_t&>();
        for (;;) {
            array.emplace_back();
            if (!Value(array.back(), depth + 1)) return false;
            SkipSpace();
            if (Take(',')) {
                SkipSpace();
                continue;
            }
            return Take(']');
        }
    }

    // The library's numbers: integers that fit 64 bits signed (negative) or unsigned, else doubles, which
    // must be finite; both are correctly rounded conversions, as the C library's are.
    bool Number(Json& out) {
        const char* start = p_;
        Take('-');
        if (Take('0')) {
        } else if (p_ != end_ && *p_ >= '1' && *p_ <= '9') {
            SkipDigits();
        } else {
            return false;
        }
        bool integer = true;
        if (Take('.')) {
            integer = false;
            if (!SkipDigits()) return false;
        }
        if (p_ != end_ && (*p_ == 'e' || *p_ == 'E')) {
            integer = false;
            ++p_;
            if (!Take('+')) Take('-');
            if (!SkipDigits()) return false;
        }
        if (integer) {
            if (*start == '-') {
                int64_t value = 0;
                if (std::from_chars(start, p_, value).ec == std::errc{}) {
                    out = value;
                    return true;
                }
            } else {
                uint64_t value = 0;
                if (std::from_chars(start, p_, value).ec == std::errc{}) {
                    out = value;
                    return true;
                }
            }
        }
        double value = 0;
        const auto [end, error] = std::from_chars(start, p_, value);
        if (error != std::errc{} || end != p_ || !std::isfinite(value)) return false;
        out = value;
        return true;
    }
    bool SkipDigits() {
        const char* start = p_;
        while (p_ != end_ && *p_ >= '0' && *p_ <= '9')
            ++p_;
        return p_ != start;
    }

    // After the opening quote: plain runs are copied whole; escapes are decoded and other UTF-8 is checked
    // by the library's rules.
    bool String(std::string& out) {
        ++p_;
        const char* run = p_;
        while (p_ != end_) {
            while (end_ - p_ >= 8 && PlainWord(Load8(p_)))
                p_ += 8;
            if (p_ == end_) break;
            const auto c = static_cast<unsigned char>(*p_);
            if (c == '"') {
                out.append(run, p_);
                ++p_;
                return true;
            }
            if (c == '\\') {
                out.append(run, p_);
                if (!Escape(out)) return false;
                run = p_;
            } else if (c < 0x20) {
                return false;
            } else if (c < 0x80) {
                ++p_;
            } else if (!Utf8()) {
                return false;
            }
        }
        return false;
    }
    bool Utf8() {
        const auto c = static_cast<unsigned char>(*p_);
        ptrdiff_t more = 0;
        unsigned char low = 0x80, high = 0xBF;  // the second byte's range
        if (c >= 0xC2 && c <= 0xDF) {
            more = 1;
        } else if (c == 0xE0) {
            more = 2;
            low = 0xA0;
        } else if ((c >= 0xE1 && c <= 0xEC) || c == 0xEE || c == 0xEF) {
            more = 2;
        } else if (c == 0xED) {
            more = 2;
            high = 0x9F;
        } else if (c == 0xF0) {
            more = 3;
            low = 0x90;
        } else if (c >= 0xF1 && c <= 0xF3) {
            more = 3;
        } else if (c == 0xF4) {
            more = 3;
            high = 0x8F;
        } else {
            return false;
        }
        if (end_ - p_ <= more) return false;
        for (ptrdiff_t i = 1; i <= more; ++i) {
            const auto next = static_cast<unsigned char>(p_[i]);
            if (next < (i == 1 ? low : 0x80) || next > (i == 1 ? high : 0xBF)) return false;
        }
        p_ += more + 1;
        return true;
    }
    bool Escape(std::string& out) {
        ++p_;
        if (p_ == end_) return false;
        switch (*p_++) {
            case '"':
                out += '"';
                return true;
            case '\\':
                out += '\\';
                return true;
            case '/':
                out += '/';
                return true;
            case 'b':
                out += '\b';
                return true;
            case 'f':
                out += '\f';
                return true;
            case 'n':
                out += '\n';
                return true;
            case 'r':
                out += '\r';
                return true;
            case 't':
                out += '\t';
                return true;
            case 'u':
                break;
            default:
                return false;
        }
        int32_t code = Hex4();
        if (code >= 0xDC00 && code <= 0xDFFF) return false;
        if (code >= 0xD800 && code <= 0xDBFF) {
            if (!Take('\\') || !Take('u')) return false;
            const int32_t low = Hex4();
            if (low < 0xDC00 || low > 0xDFFF) return false;
            code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
        }
        if (code < 0) return false;
        if (code < 0x80) {
            out += static_cast<char>(code);
        } else if (code < 0x800) {
            out += static_cast<char>(0xC0 | (code >> 6));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            out += static_cast<char>(0xE0 | (code >> 12));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (code >> 18));
            out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        }
        return true;
    }
    // Four hexadecimal digits, or -1.
    int32_t Hex4() {
        if (end_ - p_ < 4) return -1;
        int32_t code = 0;
        for (int i = 0; i < 4; ++i) {
            const char c = *p_++;
            int32_t digit = 0;
            if (c >= '0' && c <= '9') {
                digit = c - '0';
            } else if (c >= 'a' && c <= 'f') {
                digit = c - 'a' + 10;
            } else if (c >= 'A' && c <= 'F') {
                digit = c - 'A' + 10;
            } else {
                return -1;
            }
            code = code * 16 + digit;
        }
        return code;
    }

    const char* p_;
    const char* end_;
    std::vector<std::pair<std::string, Json>> members_;  // of the objects being read, innermost last
};

// The bytes of a file, read to its end in as few calls as its size allows; empty `data` when it cannot be
// opened or read. The buffer is left unfilled until read (a file is read once, so clearing it first costs).
struct FileBytes {
    std::unique_ptr<char[]> data;
    size_t size = 0;
};

// Reads from the file's current place to its end; `size` is what it is expected to hold.
FileBytes ReadToEnd(int fd, size_t size) {
    FileBytes bytes;
    // One byte more than the size, so the read that finds the end needs no larger buffer.
    size_t capacity = size + 1;
    bytes.data.reset(new char[capacity]);
    for (;;) {
        if (bytes.size == capacity) {
            const size_t larger = capacity * 2 + 4096;
            std::unique_ptr<char[]> grown(new char[larger]);
            std::memcpy(grown.get(), bytes.data.get(), bytes.size);
            bytes.data = std::move(grown);
            capacity = larger;
        }
        const ssize_t got = ::read(fd, bytes.data.get() + bytes.size, capacity - bytes.size);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) bytes.data.reset();
        if (got <= 0) break;
        bytes.size += static_cast<size_t>(got);
    }
    return bytes;
}

FileBytes ReadWholeFile(const std::filesystem::path& file) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return {};
    struct stat info {};
    const bool regular = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    FileBytes bytes = ReadToEnd(fd, regular ? static_cast<size_t>(info.st_size) : 0);
    ::close(fd);
    return bytes;
}

}  // namespace

std::string JsonPointerToken(std::string_view key) {
    std::string out;
    for (char c : key) {
        if (c == '~') {
            out += "~0";
        } else if (c == '/') {
            out += "~1";
        } else {
            out += c;
        }
    }
    return out;
}

Json ParseJsonText(std::string_view text, const std::string& file) {
    {
        Json fast;
        if (FastParser(text).Parse(fast)) return fast;
    }
    Json root;
    DocumentBuilder builder(root);
    try {
        Json::sax_parse(text.begin(), text.end(), &builder);
    } catch (const Json::exception& e) {
        throw ContentError(file, "", fmt::format("is not valid JSON ({})", e.what()));
    }
    if (builder.failure) throw ContentError(file, builder.failure->first, builder.failure->second);
    return root;
}

Json ReadJsonFile(const std::filesystem::path& file) {
    const FileBytes bytes = ReadWholeFile(file);
    if (!bytes.data) throw ContentError(file.string(), "", "cannot be read");
    return ParseJsonText(std::string_view(bytes.data.get(), bytes.size), file.string());
}

Json ReadJsonFile(const PlainFile& opened, const std::string& file) {
    const FileBytes bytes = opened.IsOpen() ? ReadToEnd(opened.Fd(), opened.Size()) : FileBytes{};
    if (!bytes.data) throw ContentError(file, "", "cannot be read");
    return ParseJsonText(std::string_view(bytes.data.get(), bytes.size), file);
}

}  // namespace tumble
