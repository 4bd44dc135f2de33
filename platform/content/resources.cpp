/*
 * Finds resources by path, builds objects from them and owns the results. A path is checked as
 * text, then looked up among registered JSON sources and files under the root; LoadOrThrow reads
 * what was found, builds a template or an asset and stores it under its path, so later loads
 * return the same object. While a JSON resource is read, its path stays in loading_, which catches
 * circular references. Pointers handed out do not own, and hold until the entry is replaced or
 * unloaded or the cache ends.
 */
#include "platform/content/resources.h"

#include <algorithm>
#include <fstream>
#include <optional>
#include <set>

#include <fmt/format.h>

#include "platform/content/content_error.h"
#include "platform/content/content_loader.h"
#include "platform/content/json_text.h"
#include "platform/content/load_context.h"
#include "platform/engine/engine.h"
#include "platform/files/contained_path.h"
#include "platform/files/plain_file.h"
#include "platform/log/log.h"
#include "platform/scene/scene_node.h"

namespace tumble {

namespace fs = std::filesystem;

ResourceCache::ResourceCache(fs::path root) : root_(std::move(root)) {}

ResourceCache::~ResourceCache() = default;

namespace {
std::string LastComponent(const std::string& path) {
    const size_t slash = path.rfind('/');
    return path.substr(slash == std::string::npos ? 0 : slash + 1);
}

constexpr const char* kLeavesRoot = "it leaves the resource root";

// Looks at the text alone and touches no file. An empty result means the path is well formed.
std::string MalformedBecause(std::string_view path) {
    if (path.empty()) return "it is empty";
    if (path.find('\\') != std::string_view::npos || path.find('\0') != std::string_view::npos)
        return "it holds a backslash or a NUL character";
    if (path.front() == '/') return "it is absolute; resource paths are relative to the resource root";
    std::string_view rest = path;
    while (!rest.empty()) {
        size_t slash = rest.find('/');
        std::string_view part = rest.substr(0, slash);
        if (part == "..") return kLeavesRoot;
        if (part.empty() || part == ".") return "it has an empty or '.' component";
        rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
    }
    // For "a/" the loop ends once the rest after the slash is empty and never sees the last
    // component, so the end is tested here.
    if (path.back() == '/') return "it ends with '/'";
    return {};
}
}  // namespace

std::string ResourceCache::CheckPath(std::string_view path) const {
    std::string why = MalformedBecause(path);
    if (!why.empty()) throw ContentError(std::string(path), "", "refused resource path: " + why);
    return std::string(path);
}

std::string ResourceCache::Refusal(std::string_view path) const {
    std::string why = MalformedBecause(path);
    if (!why.empty()) return why;
    const Located at = Locate(std::string(path));
    if (!at.file.empty() && !at.opened.IsOpen() && !ResolvesInside(root_, at.file)) return kLeavesRoot;
    return {};
}

fs::path ResourceCache::FileOf(const std::string& path) const {
    // Appended to the text rather than set as the extension, so "boss.v2" becomes "boss.v2.json".
    return root_ / (path + ".json");
}

// The extension includes its dot, since Locate appends it to the path as it stands.
struct ResourceCache::FileKind {
    std::string extension;
    ResourceFileReader read;
};

// The JSON file is tried first, then the file kinds in order of registration; the first file found
// wins. A registered source does not stop the search, so source and file can both be set. The kind
// stays null for JSON and otherwise points into the list of kinds, so none may be registered while
// the result is in use.
ResourceCache::Located ResourceCache::Locate(const std::string& checked) const {
    Located at;
    at.source = sources_.count(checked) != 0;
    if (root_.empty()) return at;
    // A candidate without a link on the way is opened at once, which also proves it inside the root; any
    // other is only asked whether it is a file, and checked in full before it is read.
    auto found = [&](fs::path file) {
        PlainFile opened = PlainFile::Open(file);
        if (opened.GetState() == PlainFile::State::Missing) return false;
        std::error_code ec;
        if (opened.GetState() == PlainFile::State::Unsure && !fs::is_regular_file(file, ec)) return false;
        at.file = std::move(file);
        at.opened = std::move(opened);
        return true;
    };
    if (found(FileOf(checked))) return at;
    for (const FileKind& kind : FileKinds()) {
        if (found(root_ / (checked + kind.extension))) {
            at.kind = &kind;
            return at;
        }
    }
    return at;
}

std::vector<ResourceCache::FileKind>& ResourceCache::FileKinds() {
    static std::vector<FileKind> kinds;  // filled by static initialisers, so made on first use
    return kinds;
}

// Returns true so that a static initialiser can make the call.
bool ResourceCache::RegisterFileKind(std::string extension, ResourceFileReader reader) {
    FileKinds().push_back({std::move(extension), reader});
    return true;
}

bool ResourceCache::IsKindedExtension(const fs::path& extension) {
    const std::vector<FileKind>& kinds = FileKinds();
    return std::any_of(kinds.begin(), kinds.end(),
                       [&](const FileKind& kind) { return extension == kind.extension; });
}

std::unique_ptr<Asset> ResourceCache::ReadKindedFile(const FileKind& kind, const Located& at) const {
    const std::string name = at.file.string();
    uintmax_t size = at.opened.Size();
    if (!at.opened.IsOpen()) {
        std::error_code ec;
        size = fs::file_size(at.file, ec);
        if (ec) throw ContentError(name, "", "cannot be read: " + ec.message());
    }
    // Tested before the buffer is allocated, so a huge file costs no memory.
    if (size > kMaxFileBytes)
        throw ContentError(name, "",
                           fmt::format("holds {} bytes, more than the limit of {}", size, kMaxFileBytes));
    std::string bytes(static_cast<size_t>(size), '\0');
    if (at.opened.IsOpen()) {
        if (!at.opened.ReadExactly(bytes.data(), bytes.size()))
            throw ContentError(name, "", "cannot be read");
    } else {
        // A file that shrank after its size was taken fails here; one that grew is read up to the
        // old size.
        std::ifstream in(at.file, std::ios::binary);
        if (!in || !in.read(bytes.data(), static_cast<std::streamsize>(bytes.size())))
            throw ContentError(name, "", "cannot be read");
    }
    return kind.read(name, bytes);
}

bool ResourceCache::Exists(std::string_view path) const {
    // Nothing is read, so a true result does not promise that the content can be loaded. A
    // malformed path throws.
    const Located at = Locate(CheckPath(path));
    return at.source || !at.file.empty();
}

Object* ResourceCache::FindLoaded(std::string_view path) const {
    auto it = loaded_.find(path);
    return it == loaded_.end() ? nullptr : it->second.get();
}

Json ResourceCache::ReadJson(std::string_view path) const {
    std::string checked = CheckPath(path);
    // A registered source hides a file of the same path. Only JSON is considered from here on;
    // files of other kinds count as missing.
    if (auto it = sources_.find(checked); it != sources_.end()) return it->second;
    if (root_.empty()) throw ContentError(checked, "", "no such resource");
    fs::path file = FileOf(checked);
    const PlainFile opened = PlainFile::Open(file);
    if (opened.GetState() == PlainFile::State::Opened) return ReadJsonFile(opened, file.string());
    if (opened.GetState() == PlainFile::State::Missing || !fs::is_regular_file(file))
        throw ContentError(checked, "", "no such resource");
    // A link inside the root may still point out of it.
    if (!ResolvesInside(root_, file))
        throw ContentError(file.string(), "", std::string("refused resource path: ") + kLeavesRoot);
    return ReadJsonFile(file);
}

// With refusal given, a malformed path or one leading out of the root fills it and gives null;
// without it, both throw. A resource that does not exist gives null either way and leaves refusal
// alone. Content of the wrong form throws in both cases.
Object* ResourceCache::LoadOrThrow(std::string_view path, std::string* refusal) {
    if (refusal) {
        if (std::string why = MalformedBecause(path); !why.empty()) {
            *refusal = std::move(why);
            return nullptr;
        }
    }
    std::string checked = CheckPath(path);
    if (auto it = loaded_.find(checked); it != loaded_.end()) return it->second.get();
    Located at = Locate(checked);
    // A link inside the root may still point out of it; asked once, for the refusal or the read.
    std::optional<bool> inside;
    auto leavesRoot = [&] {
        if (!inside) inside = at.file.empty() || at.opened.IsOpen() || ResolvesInside(root_, at.file);
        return !*inside;
    };
    if (refusal && leavesRoot()) {
        *refusal = kLeavesRoot;
        return nullptr;
    }
    if (!at.source && at.file.empty()) return nullptr;
    // If A names B and B names A, the inner load of A gets here: A is in loading_ but reaches
    // loaded_ only once it is complete.
    if (std::find(loading_.begin(), loading_.end(), checked) != loading_.end())
        throw ContentError(checked, "", "resources refer to each other in a circle");
    if (!at.source && leavesRoot())
        throw ContentError(at.file.string(), "", std::string("refused resource path: ") + kLeavesRoot);
    if (!at.source && at.kind) {
        std::unique_ptr<Asset> asset = ReadKindedFile(*at.kind, at);
        asset->resourcePath_ = checked;
        asset->SetName(LastComponent(checked));
        // Runs after path and name are set and before the asset is cached, so if it throws, the
        // path stays unloaded.
        asset->OnLoaded();
        Object* raw = asset.get();
        loaded_.emplace(checked, std::move(asset));
        return raw;
    }
    const std::string file = at.source ? checked + ".json" : at.file.string();
    // A source is copied, so registering the path again during nested loads cannot change the tree
    // being read.
    Json json = at.source            ? sources_.find(checked)->second
                : at.opened.IsOpen() ? ReadJsonFile(at.opened, file)
                                     : ReadJsonFile(at.file);
    at.opened = PlainFile();  // closed before the resources it names are loaded, each holding its own
    loading_.push_back(checked);
    // Pops on a throw too; a path left behind would make its next load report a circle.
    struct PopLoading {
        std::vector<std::string>& list;
        ~PopLoading() { list.pop_back(); }
    } pop{loading_};

    LoadContext context(file, this);
    std::unique_ptr<Object> made;
    if (json.is_object() && json.contains("node")) {
        made = ContentLoader::ReadTemplate(json, context);
    } else if (json.is_object() && json.contains("type")) {
        std::unique_ptr<Asset> asset = ContentLoader::ReadAsset(json, context);
        asset->resourcePath_ = checked;
        asset->SetName(LastComponent(checked));
        asset->OnLoaded();
        made = std::move(asset);
    } else if (json.is_object() && json.contains("nodes")) {
        throw ContentError(file, "", "is a scene; scenes are loaded by the scene manager");
    } else {
        throw ContentError(file, "", "expected a template {\"node\": ...} or an asset {\"type\": ...}");
    }
    Object* raw = made.get();
    loaded_.emplace(checked, std::move(made));
    return raw;
}

// Null can mean a missing resource, which is not logged, or a ContentError, which is.
Object* ResourceCache::Load(std::string_view path) {
    try {
        return LoadOrThrow(path);
    } catch (const ContentError& e) {
        Log::Error(e.what());
        return nullptr;
    }
}

std::vector<std::string> ResourceCache::List(std::string_view folder) const {
    // The slash keeps "Enemies" from matching "EnemiesOld/Bat". An empty folder lists everything.
    std::string prefix = folder.empty() ? std::string() : CheckPath(folder) + "/";
    // A set sorts the paths and merges one found both as a source and as a file.
    std::set<std::string> paths;
    for (const auto& [path, json] : sources_)
        if (path.compare(0, prefix.size(), prefix) == 0) paths.insert(path);
    fs::path dir = root_ / prefix;
    std::error_code ec;
    if (!root_.empty() && fs::is_directory(dir, ec)) {
        for (auto it = fs::recursive_directory_iterator(dir, ec);
             !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
            if (!it->is_regular_file()) continue;
            if (it->path().extension() != ".json" && !IsKindedExtension(it->path().extension())) continue;
            fs::path relative = fs::relative(it->path(), root_, ec);
            if (ec) continue;
            std::string path = relative.replace_extension().generic_string();
            paths.insert(path);
        }
    }
    return {paths.begin(), paths.end()};
}

void ResourceCache::RegisterSource(std::string path, Json content) {
    std::string checked = CheckPath(path);
    // Drops the object built from the old content so the next load uses the new; pointers to it
    // are dead from here on.
    loaded_.erase(checked);
    sources_[checked] = std::move(content);
}

// Destroys whatever was loaded under the path and takes its place. The asset must not be null; its
// name is not set and OnLoaded is not called here.
void ResourceCache::RegisterAsset(std::string path, std::unique_ptr<Asset> asset) {
    std::string checked = CheckPath(path);
    asset->resourcePath_ = checked;
    loaded_[checked] = std::move(asset);
}

// Adopted assets are not stored under a path, so Load cannot find them; they live until Unload or
// the end of the cache.
Asset* ResourceCache::Adopt(std::unique_ptr<Asset> asset) {
    adopted_.push_back(std::move(asset));
    return adopted_.back().get();
}

bool ResourceCache::Unload(Object* object) {
    for (auto it = adopted_.begin(); it != adopted_.end(); ++it) {
        if (it->get() == object) {
            adopted_.erase(it);
            return true;
        }
    }
    for (auto it = loaded_.begin(); it != loaded_.end(); ++it) {
        // The cast runs only on a pointer that matched, so an unknown one is compared but never
        // followed. A loaded object that is no Asset stays.
        if (it->second.get() == object && dynamic_cast<Asset*>(object)) {
            loaded_.erase(it);
            return true;
        }
    }
    return false;
}

Object* Resources::LoadObject(std::string_view path) {
    return Engine::Current().Resources().Load(path);
}

std::vector<Object*> Resources::LoadAllObjects(std::string_view folder) {
    ResourceCache& cache = Engine::Current().Resources();
    std::vector<Object*> out;
    std::vector<std::string> paths;
    try {
        paths = cache.List(folder);
    } catch (const ContentError& e) {
        Log::Error(e.what());
        return out;
    }
    // A resource that fails to load is logged by Load and left out, so the rest still come
    // through.
    for (const std::string& path : paths)
        if (Object* o = cache.Load(path)) out.push_back(o);
    return out;
}

void Resources::RegisterSource(std::string path, Json content) {
    Engine::Current().Resources().RegisterSource(std::move(path), std::move(content));
}

}  // namespace tumble
