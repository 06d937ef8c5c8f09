#pragma once
// A temporary content root with the string resources a test writes, a fresh store (SQLite, counting
// writes), a device that answers what the test says, and the localization state of a fresh start; all
// restored afterwards.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include "game/localization/Localizing.h"
#include "game/localization/Strings.h"
#include "platform/device/DeviceLanguage.h"
#include "platform/resources/Resources.h"
#include "platform/store/KeyValueStore.h"
#include "tests/TempFolder.h"
#include "tests/game/ContentFixture.h"

class LocalizationFixture : public testing::Test {
protected:
    void SetUp() override {
        mSavedRoot = engine::Resources::contentRoot();
        std::filesystem::create_directories(root / "resources");
        engine::Resources::SetContentRoot(root);
        mStore.emplace();
        store = &**mStore;
        engine::DeviceLanguage::SetForTests(std::string("en"));
        brittle::Localizing::ResetForTests();
        brittle::Strings::strings.clear();
    }
    void TearDown() override {
        engine::Resources::SetContentRoot(mSavedRoot);
        mStore.reset();
        store = nullptr;
        engine::DeviceLanguage::ResetForTests();
        brittle::Localizing::ResetForTests();
        brittle::Strings::strings.clear();
    }

    void WriteResource(const std::string& name, const std::string& text) {
        std::ofstream(root / "resources" / (name + ".json"), std::ios::binary) << text;
    }
    // The two string resources: languages (a JSON array text) and the entries of each (JSON array texts).
    void WriteStrings(const std::string& languages, const std::string& entries,
                      const std::string& gdprEntries = "[]") {
        WriteResource("strings", "{\"languages\":" + languages + ",\"strings\":" + entries + "}");
        WriteResource("strings-gdpr", "{\"strings\":" + gdprEntries + "}");
    }

    brittle::test::TempFolder mFolder{"brittle-loc-"};
    const std::filesystem::path root = mFolder.path();
    brittle::test::CountingStore* store = nullptr;  // the installed store

private:
    std::optional<brittle::test::FreshStore> mStore;
    std::filesystem::path mSavedRoot;
};
