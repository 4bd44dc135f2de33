#include "platform/content/json_text.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

#include <fmt/format.h>

#include "platform/content/content_error.h"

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

// The bytes of a file, read to its end in as few calls as its size allows; empty `data` when it cannot be
// opened or read. The buffer is left unfilled until read (a file is read once, so clearing it first costs).
struct FileBytes {
    std::unique_ptr<char[]> data;
    size_t size = 0;
};

FileBytes ReadWholeFile(const std::filesystem::path& file) {
    FileBytes bytes;
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return bytes;
    struct stat info {};
    const bool regular = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    // One byte more than the size, so the read that finds the end needs no larger buffer.
    size_t capacity = (regular ? static_cast<size_t>(info.st_size) : 0) + 1;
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

}  // namespace tumble
