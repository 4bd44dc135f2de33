#pragma once

#include <exception>
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/content/content_error.h"
#include "platform/content/json_text.h"
#include "platform/core/type_info.h"

namespace tumble {

class Object;
class ResourceCache;
class SceneNode;

// How deep templates may include templates (a scene's window that holds a panel that holds a widget is
// three). Each level reads a file recursively, so the chain is limited as nesting within a file is.
inline constexpr size_t kMaxTemplateDepth = 16;

// The state of one file being read: where the reader is (for error texts), the ids declared in the file,
// and references waiting for the whole file to be read.
class LoadContext {
public:
    LoadContext(std::string file, ResourceCache* resources);

    const std::string& File() const { return file_; }
    // Members that no field takes are skipped instead of failing (for stored data written by other versions).
    bool ignoreUnknownFields = false;
    std::string Location() const;  // JSON pointer of the value being read
    [[noreturn]] void Fail(std::string_view message) const;

    // Enters a member or an element while it lives (for Location()). Entering more than kMaxJsonDepth
    // levels fails, so in-memory JSON that never went through ParseJsonText is limited too. The key is
    // kept as a view and spelt out only when a location is asked for: it must outlive the scope (a member
    // name of the JSON being read, a literal), so a temporary string is refused.
    class Scope {
    public:
        Scope(LoadContext& context, std::string_view key);
        Scope(LoadContext& context, const char* key) : Scope(context, std::string_view(key)) {}
        Scope(LoadContext& context, std::string&& key) = delete;
        Scope(LoadContext& context, size_t index);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        LoadContext& context_;
        int exceptions_;  // in flight when entered: more when left means the read is failing here
    };

    // Runs a reader over this file. A failure of the JSON library or of a value conversion anywhere in it
    // becomes a ContentError at the place that was being read, so no library error leaves a reader.
    template <typename Read>
    decltype(auto) Guard(Read&& read) {
        failedAt_.reset();
        try {
            return read();
        } catch (const ContentError&) {
            throw;
        } catch (const Json::exception& e) {
            FailWhereFailed(e.what());
        } catch (const std::logic_error& e) {  // out_of_range, invalid_argument, length_error ...
            FailWhereFailed(e.what());
        }
    }

    // Ids declared by nodes and components of this file; a duplicate is an error.
    void DeclareId(const std::string& id, Object* object);
    // Resolves an in-file reference once the file is read: `assign` gets the object with that id (or the
    // first component of class `componentType` on it, when given) and returns an error text or "".
    void DeferReference(std::string id, std::string componentType,
                        std::function<std::string(Object*)> assign);
    // Work that needs every reference resolved (method lookups of wired actions).
    void DeferCheck(std::function<void()> check);
    void ResolveDeferred();

    // Loads another resource (an asset or a template) for an {"asset": path} reference; fails if missing.
    Object* LoadResource(std::string_view path);
    // The template at `path` for a {"template": path} node; fails if it is missing, is not a template,
    // includes the file being read (directly or not) or nests deeper than kMaxTemplateDepth.
    const SceneNode& LoadTemplate(std::string_view path);
    ResourceCache* Resources() const { return resources_; }

private:
    struct Pending {
        std::string id;
        std::string componentType;
        std::string location;
        std::function<std::string(Object*)> assign;
    };
    struct Check {
        std::string location;
        std::function<void()> run;
    };

    [[noreturn]] void FailWhereFailed(std::string_view what) const;

    std::string file_;
    ResourceCache* resources_;
    struct Step {
        std::string_view key;
        size_t index = 0;
        bool isIndex = false;
    };
    std::vector<Step> path_;
    std::optional<std::string> failedAt_;  // the innermost place left by a failure
    std::map<std::string, Object*, std::less<>> ids_;
    std::vector<Pending> pending_;
    std::vector<Check> checks_;
};

// The state of one Instantiate: originals mapped to their copies, so references inside the copied tree
// point into the copy. Each original is mapped once, and all of them before the first lookup, so the pairs
// are kept in a list and sorted once.
class CloneContext {
public:
    void Map(const Object* original, Object* copy) {
        copies_.push_back({original, copy});
        sorted_ = false;
    }
    // The copy of `original` if it is inside the copied tree, else the original itself.
    Object* Remap(Object* original) const;

private:
    using Pair = std::pair<const Object*, Object*>;
    mutable std::vector<Pair> copies_;
    mutable bool sorted_ = true;
};

}  // namespace tumble
