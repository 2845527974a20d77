/*
 * Turns the packaged JSON text into categories that own their levels, or into one error text. Load
 * reads and parses the resource and hands the document to FromJson, which walks root, categories
 * and levels with one Reader for each object. All readers write into the same error string and the
 * first failed check ends the walk, so the caller gets either a whole catalogue or the reason for
 * the first failure.
 */
#include "game/GameCatalogue.h"

#include "common/Format.h"
#include "common/Log.h"
#include "engine/Resources.h"

#include <initializer_list>
#include <limits>

namespace Cobaltine::Tintwork {
namespace {

using Json = nlohmann::ordered_json;

// Reads the members of one object of the catalogue, naming the object in every error.
class Reader {
public:
    // Keeps references to the object and the error string, so both must outlive the reader; the
    // place name is held as its own copy.
    Reader(const Json& object, std::string where, std::string& error)
        : object(object), where(std::move(where)), error(error) {}

    // Fails on the first member outside the list. A key "coinToAward" in the very first level
    // gives: level 0 of category 0 has the unknown member "coinToAward".
    bool IsObject(std::initializer_list<std::string_view> allowed) {
        if (!object.is_object())
            return Fail("is not an object");
        for (const auto& [key, value] : object.items()) {
            bool known = false;
            for (std::string_view name : allowed)
                known = known || key == name;
            if (!known)
                return Fail(Format("has the unknown member \"{0}\"", key));
        }
        return true;
    }
    // An absent optional member gives null without an error; the optional readers take that as
    // success and leave the default in place.
    const Json* Member(std::string_view name, bool required) {
        auto it = object.find(name);
        if (it != object.end())
            return &*it;
        if (required)
            Fail(Format("lacks \"{0}\"", name));
        return nullptr;
    }
    bool Bool(std::string_view name, bool& out) {
        const Json* v = Member(name, false);
        if (!v)
            return true;
        if (!v->is_boolean())
            return Fail(Format("\"{0}\" is not a boolean", name));
        out = v->get<bool>();
        return true;
    }
    // The default bounds are the full 32-bit range. With min 0, -1 is refused, and so are
    // 2147483648 and 3.0, which JSON holds as a floating-point number.
    bool Int32(std::string_view name, int32_t& out, int64_t min = std::numeric_limits<int32_t>::min()) {
        const Json* v = Member(name, false);
        if (!v)
            return true;
        // An unsigned number is checked as unsigned: the JSON comparison with a signed bound turns
        // it into int64 first, and 18446744073709551615 would pass as -1.
        constexpr int64_t Max = std::numeric_limits<int32_t>::max();
        // The upper bound is tested first, so the cast to int64 sees only values that fit.
        const bool fits =
            v->is_number_unsigned()
                ? v->get<uint64_t>() <= uint64_t(Max) && int64_t(v->get<uint64_t>()) >= min
                : v->is_number_integer() && v->get<int64_t>() >= min && v->get<int64_t>() <= Max;
        if (!fits)
            return Fail(Format("\"{0}\" is not an integer from {1} to 2147483647", name, min));
        out = v->get<int32_t>();
        return true;
    }
    // An optional string that must be one of choices when present.
    bool Choice(std::string_view name, std::initializer_list<std::string_view> choices, std::string& out) {
        const Json* v = Member(name, false);
        if (!v)
            return true;
        std::string known;
        // A value that is not a string matches no choice and ends in the same error, which lists
        // the choices gathered on the way.
        for (std::string_view choice : choices) {
            if (v->is_string() && v->get_ref<const std::string&>() == choice) {
                out = std::string(choice);
                return true;
            }
            known += Format(known.empty() ? "\"{0}\"" : ", \"{0}\"", choice);
        }
        return Fail(Format("\"{0}\" is not one of {1}", name, known));
    }
    bool String(std::string_view name, std::string& out) {
        const Json* v = Member(name, true);
        if (!v)
            return false;
        if (!v->is_string() || v->get_ref<const std::string&>().empty())
            return Fail(Format("\"{0}\" is not a non-empty string", name));
        out = v->get<std::string>();
        return true;
    }
    // Null means the error is already set: by Member when the array is absent, here when the value
    // is something else. An empty array is accepted.
    const Json* Array(std::string_view name) {
        const Json* v = Member(name, true);
        if (v && !v->is_array()) {
            Fail(Format("\"{0}\" is not an array", name));
            return nullptr;
        }
        return v;
    }
    bool Fail(const std::string& why) {
        error = where + " " + why;
        return false;
    }

private:
    const Json& object;
    std::string where;
    std::string& error;
};

} // namespace

std::optional<GameCatalogue> GameCatalogue::FromJson(const Json& json, std::string* errorOut) {
    std::string error;
    // Hands the reason out only if the caller asked for it; the checks work on the local string,
    // so errorOut may be null.
    auto fail = [&]() -> std::optional<GameCatalogue> {
        if (errorOut)
            *errorOut = error;
        return std::nullopt;
    };
    GameCatalogue catalogue;
    Reader root(json, "the catalogue", error);
    if (!root.IsObject({"awardHints", "numLevelsBetweenAds", "categories"}) ||
        !root.Bool("awardHints", catalogue.awardHints) ||
        !root.Int32("numLevelsBetweenAds", catalogue.numLevelsBetweenAds, 0))
        return fail();
    const Json* categories = root.Array("categories");
    if (!categories)
        return fail();
    for (size_t c = 0; c < categories->size(); ++c) {
        CategoryData category;
        Reader cat((*categories)[c], Format("category {0}", c), error);
        if (!cat.IsObject({"displayName", "levels"}) || !cat.String("displayName", category.displayName))
            return fail();
        const Json* levels = cat.Array("levels");
        if (!levels)
            return fail();
        for (size_t l = 0; l < levels->size(); ++l) {
            Reader level((*levels)[l], Format("level {0} of category {1}", l, c), error);
            std::string levelFile, detail;
            int32_t coinsToAward = 0, coinsToUnlock = 0;
            bool locked = false;
            if (!level.IsObject({"levelFile", "coinsToAward", "locked", "coinsToUnlock", "detail"}) ||
                !level.String("levelFile", levelFile) || !level.Int32("coinsToAward", coinsToAward) ||
                !level.Bool("locked", locked) || !level.Int32("coinsToUnlock", coinsToUnlock) ||
                !level.Choice("detail", {"easy", "medium", "detailed"}, detail))
                return fail();
            // The level lives on the heap, so its address stays the same while the category is
            // moved into the catalogue.
            category.levels.push_back(
                std::make_unique<LevelData>(levelFile, coinsToAward, locked, coinsToUnlock));
            category.levels.back()->SetDetail(std::move(detail));
        }
        catalogue.categories.push_back(std::move(category));
    }
    return catalogue;
}

std::optional<GameCatalogue> GameCatalogue::Load(std::string_view resourcePath) {
    std::optional<std::string> text = Engine::Resources::ReadText(resourcePath);
    if (!text) {
        LogError(Format("[GameCatalogue] The catalogue resource {0} is missing.", resourcePath));
        return std::nullopt;
    }
    // With exceptions off, malformed text gives a discarded value instead of a throw. The preset
    // error then stands, while FromJson overwrites it for valid JSON of the wrong form.
    Json json = Json::parse(*text, nullptr, false);
    std::string error = "the text is not JSON";
    std::optional<GameCatalogue> catalogue = json.is_discarded() ? std::nullopt : FromJson(json, &error);
    if (!catalogue)
        LogError(Format("[GameCatalogue] The catalogue {0} is damaged: {1}.", resourcePath, error));
    return catalogue;
}

} // namespace Cobaltine::Tintwork
