#pragma once
// Base of single-instance settings assets (class T : public SingletonSettingsAsset<T>).
//
// T::Instance() loads the asset on first use from the packaged resource "settings/<T>.json",
// <T> being the type's name without namespaces ("settings/MobileAdsSettings.json"), and keeps it
// for the rest of the run. The document must be a JSON object; it is handed to the virtual
// Load(), which the subclass overrides to read its fields:
//
//     bool Load(const nlohmann::ordered_json& json) override {
//         adsEnabled = json.value("adsEnabled", false);   // a missing member keeps its default
//         return true;                                    // false: the document has a wrong form
//     }
//
// Member names are the subclass's field names. A missing resource gives an empty asset (every
// field at its default) and logs the warning "[SingletonSettingsAsset] No settings resource
// settings/<T>.json, using an empty <T>". A resource that does not parse, is not an object, or
// whose Load() returns false or throws a JSON type error gives an empty asset too, with an error
// line that says why. Nothing throws to the caller.
//
// T needs a default constructor the base can reach (public, or private with
// `friend class SingletonSettingsAsset<T>;`). Main thread only, like every other configuration read.
#include "common/Format.h"
#include "common/Log.h"
#include "common/TypeName.h"
#include "engine/Resources.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <string>

namespace Cobaltine {

template <class T> class SingletonSettingsAsset {
public:
    virtual ~SingletonSettingsAsset() = default;

    static T& Instance() {
        if (!instance)
            instance = LoadAsset();
        return *instance;
    }
    static bool IsLoaded() { return instance != nullptr; }
    // Forgets the loaded asset; the next Instance() reads the resource again (tests, content reload).
    static void Unload() { instance.reset(); }
    static std::string ResourcePath() { return "settings/" + TypeNameOf<T>() + ".json"; }

protected:
    SingletonSettingsAsset() = default;
    // Reads the asset's fields from its document (a JSON object). Return false when the document
    // has a wrong form; the asset is then replaced by an empty one.
    virtual bool Load(const nlohmann::ordered_json& /*json*/) { return true; }

private:
    static std::unique_ptr<T> LoadAsset() {
        const std::string path = ResourcePath();
        const std::string name = TypeNameOf<T>();
        auto text = Engine::Resources::ReadText(path);
        if (!text) {
            LogWarning(
                Format("[SingletonSettingsAsset] No settings resource {0}, using an empty {1}", path, name));
            return std::unique_ptr<T>(new T());
        }
        auto json = nlohmann::ordered_json::parse(*text, nullptr, false);
        if (json.is_discarded() || !json.is_object()) {
            LogError(Format(
                "[SingletonSettingsAsset] Settings resource {0} is not a JSON object, using an empty {1}",
                path, name));
            return std::unique_ptr<T>(new T());
        }
        std::unique_ptr<T> asset(new T());
        bool ok = false;
        std::string why = "it has a wrong form";
        try {
            ok = static_cast<SingletonSettingsAsset&>(*asset).Load(json);
        } catch (const nlohmann::ordered_json::exception& e) {
            why = e.what();
        }
        if (!ok) {
            LogError(Format(
                "[SingletonSettingsAsset] Settings resource {0} could not be read ({1}), using an empty {2}",
                path, why, name));
            return std::unique_ptr<T>(new T());
        }
        return asset;
    }

    static inline std::unique_ptr<T> instance;
};

} // namespace Cobaltine
