#pragma once
// What kind of machine the game runs on: a phone (Android, iPhone) or a computer. Game code asks this where
// the two differ (a phone's touches are its pointer; on a computer the game simulates touches with the
// mouse). Fixed at build time by the target platform; a test may pretend to be the other kind.

namespace engine {

enum class DeviceType { Computer, Phone };

class Device {
public:
    static DeviceType type();
    static bool IsPhone() { return type() == DeviceType::Phone; }
    // The platform's name as SDL gives it ("Linux", "Android", "iOS", "Windows", "Mac OS X").
    static const char* platformName();

    // For tests: behave as the other kind of machine until ResetType().
    static void SetTypeForTesting(DeviceType value);
    static void ResetType();
};

}  // namespace engine
