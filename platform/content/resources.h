#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/content/asset.h"
#include "platform/core/type_info.h"
#include "platform/files/plain_file.h"

namespace tumble {

class Object;
class SceneNode;

// Makes the asset held by a resource file that is not JSON (a sound file, say) from the file's bytes;
// throws ContentError naming `file` when the bytes are not what the kind expects.
using ResourceFileReader = std::unique_ptr<Asset> (*)(const std::string& file, std::string_view bytes);

// The engine's resources: data assets and object templates loaded by path (without extension) from the
// resource root, each once, and kept for the engine's life. Paths are confined to the root. Tests may
// register sources in memory, which take precedence over files.
class ResourceCache {
public:
    explicit ResourceCache(std::filesystem::path root);
    ~ResourceCache();

    const std::filesystem::path& Root() const { return root_; }

    // The asset or template at `path`: null when there is none; throws ContentError for bad content or a
    // path that leaves the root. Given `refusal`, a path that Refusal() would refuse loads nothing and its
    // reason is set there instead (a reader reports it at its own place), with one look at the file system.
    Object* LoadOrThrow(std::string_view path, std::string* refusal = nullptr);
    // As above, but bad content is logged and gives null.
    Object* Load(std::string_view path);
    // The resource already loaded at `path` (checked when it was loaded), or null; touches no file.
    Object* FindLoaded(std::string_view path) const;
    // The resource paths under a folder (recursively), sorted, files and in-memory sources together.
    std::vector<std::string> List(std::string_view folder) const;

    // The parsed JSON of a resource file, e.g. a scene; throws ContentError.
    Json ReadJson(std::string_view path) const;
    bool Exists(std::string_view path) const;

    // Resource files that are not JSON, found by extension (".wav") when no JSON file has the path; kinds are
    // tried in the order they were registered. Call from a static initialiser of the kind's own file.
    static bool RegisterFileKind(std::string extension, ResourceFileReader reader);
    // The most bytes a resource file of a registered kind may hold.
    static constexpr size_t kMaxFileBytes = 64 * 1024 * 1024;

    void RegisterSource(std::string path, Json content);                 // an in-memory resource file
    void RegisterAsset(std::string path, std::unique_ptr<Asset> asset);  // a ready-made asset
    // Assets made at run time (copies, empty defaults) that live as long as the engine.
    Asset* Adopt(std::unique_ptr<Asset> asset);
    // Frees an asset made at run time or loaded; templates and scene objects are not resources.
    bool Unload(Object* object);

    // The resources being loaded, outermost first (each is read while the one before it waits for it).
    const std::vector<std::string>& Loading() const { return loading_; }

    // Throws ContentError when the path is malformed or leaves the root; returns the normalised path.
    std::string CheckPath(std::string_view path) const;
    // Why the path is refused (malformed, or the file it names lies outside the root through a link), or
    // "" when it may be loaded.
    std::string Refusal(std::string_view path) const;

private:
    struct FileKind;
    // Where a checked path's content is, found with one call per candidate file.
    struct Located {
        bool source = false;             // an in-memory source is registered at the path
        std::filesystem::path file;      // its JSON file, else a file of a registered kind; empty: none
        const FileKind* kind = nullptr;  // the kind of `file`; null for JSON
        PlainFile opened;                // `file` opened, which proves it inside the root; else unopened
    };
    static std::vector<FileKind>& FileKinds();
    static bool IsKindedExtension(const std::filesystem::path& extension);
    std::filesystem::path FileOf(const std::string& path) const;
    Located Locate(const std::string& checked) const;
    // Reads a located file once it is known to lie inside the root.
    std::unique_ptr<Asset> ReadKindedFile(const FileKind& kind, const Located& at) const;

    std::filesystem::path root_;
    std::map<std::string, Json, std::less<>> sources_;
    std::map<std::string, std::unique_ptr<Object>, std::less<>> loaded_;
    std::vector<std::unique_ptr<Asset>> adopted_;
    std::vector<std::string> loading_;  // paths being loaded, to catch references that go round in a circle
};

// Static view of the current engine's resources.
class Resources {
public:
    // The resource at `path` if it is a T (a data asset class, or SceneNode for an object template); null
    // when missing or of another class. Bad content and paths that leave the root are logged as errors.
    template <typename T>
    static T* Load(std::string_view path) {
        return dynamic_cast<T*>(LoadObject(path));
    }
    // Every resource under the folder that is a T, in path order.
    template <typename T>
    static std::vector<T*> LoadAll(std::string_view folder) {
        std::vector<T*> out;
        for (Object* o : LoadAllObjects(folder))
            if (T* t = dynamic_cast<T*>(o)) out.push_back(t);
        return out;
    }
    static Object* LoadObject(std::string_view path);
    static std::vector<Object*> LoadAllObjects(std::string_view folder);
    static void RegisterSource(std::string path, Json content);
};

}  // namespace tumble
