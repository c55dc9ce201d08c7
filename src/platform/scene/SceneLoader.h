// Reads scene and prefab files (JSON under the asset root) into objects, all or nothing.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/scene/Reflection.h"

namespace bb {

class Engine;
class GameObject;

/// Parses JSON text; a syntax error names the file with its line and column.
Json ParseJsonText(const std::string& text, const std::string& fileLabel);
/// Reads and parses a file under the asset root; a missing file is a LoadError too.
Json ReadJsonAsset(const std::string& relative);

class SceneLoader {
  public:
    explicit SceneLoader(Engine& engine) : engine_(engine) {}
    ~SceneLoader();

    /// Scene names in build order, from "build.json"; each must have its scene file.
    std::vector<std::string> ReadBuildList();
    /// Builds the roots of a scene without running any callback. Throws LoadError and leaves
    /// nothing behind when the data is bad.
    std::vector<GameObject*> BuildScene(const std::string& name);
    /// Builds objects from JSON text in a file's form (for tests and tools).
    std::vector<GameObject*> BuildFromText(const std::string& text, const std::string& label);
    /// A prefab template from text in a prefab file's form, not kept by name (for tools).
    GameObject* PrefabFromText(const std::string& text, const std::string& label);
    /// The template of a prefab, loaded once. Throws LoadError.
    GameObject* Prefab(const std::string& name);

    static std::string ScenePath(const std::string& name) { return "scenes/" + name + ".json"; }
    static std::string PrefabPath(const std::string& name) { return "prefabs/" + name + ".json"; }

  private:
    friend class FileContext;
    std::vector<GameObject*> BuildDocument(const Json& doc, const std::string& label, bool prefab);
    void Discard(GameObject* root);

    Engine& engine_;
    std::map<std::string, GameObject*> prefabs_;
    std::vector<std::string> loadingPrefabs_;
};

}  // namespace bb
