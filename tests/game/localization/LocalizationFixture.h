#pragma once
// A temporary content root with the string resources a test writes, a fresh memory store, a device that
// answers what the test says, and the localization state of a fresh start; all restored afterwards.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "game/localization/Localizing.h"
#include "game/localization/Strings.h"
#include "platform/device/DeviceLanguage.h"
#include "platform/resources/Resources.h"
#include "platform/store/KeyValueStore.h"

class LocalizationFixture : public testing::Test {
protected:
    void SetUp() override {
        mSavedRoot = engine::Resources::contentRoot();
        root = std::filesystem::temp_directory_path() /
               ("brittle-loc-" + std::to_string(::getpid()) + "-" +
                testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root / "resources");
        engine::Resources::SetContentRoot(root);
        auto store = std::make_unique<engine::MemoryStore>();
        this->store = store.get();
        engine::SetStore(std::move(store));
        engine::DeviceLanguage::SetForTests(std::string("en"));
        brittle::Localizing::ResetForTests();
        brittle::Strings::strings.clear();
    }
    void TearDown() override {
        engine::Resources::SetContentRoot(mSavedRoot);
        engine::SetStore(std::make_unique<engine::MemoryStore>());
        engine::DeviceLanguage::ResetForTests();
        brittle::Localizing::ResetForTests();
        brittle::Strings::strings.clear();
        std::filesystem::remove_all(root);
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

    std::filesystem::path root;
    engine::MemoryStore* store = nullptr;  // owned by the installed store

private:
    std::filesystem::path mSavedRoot;
};
