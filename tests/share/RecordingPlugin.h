#pragma once
// A share plugin for tests: records its calls, one line each, and answers as told.
#include "share/ISharePlugin.h"

#include <string>
#include <vector>

namespace ShareTest {

// A plugin that records its calls and answers as told.
struct RecordingPlugin : Cobaltine::Tintwork::ISharePlugin {
    std::vector<std::string> calls;
    bool installed = true, granted = true, succeeds = true;
    std::string error;

    bool Exists() override { return true; }
    bool TryShareToTwitter(const std::string& p) override { return Record("twitter " + p) && installed; }
    bool TryShareToInstagram(const std::string& p) override { return Record("instagram " + p) && installed; }
    bool ShareToOther(const std::string& p) override { return Record("other " + p) && succeeds; }
    bool HasPermission(const std::string& p) override { return Record("permission " + p) && granted; }
    bool SaveImageToPhotos(const std::string& p, const std::string& n, const std::string& d) override {
        return Record("gallery " + p + " | " + n + " | " + d) && succeeds;
    }
    bool ShowImagePicker(const std::string&, const std::string&, const std::string&) override {
        return false;
    }
    const std::string& LastError() const override { return error; }
    bool Record(std::string c) {
        calls.push_back(std::move(c));
        error = succeeds ? "" : "it broke";
        return true;
    }
};

} // namespace ShareTest
