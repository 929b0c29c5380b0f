#include "Plugin/AudioPluginConfig.h"

namespace Zephal::Audio::Plugin {

namespace {

// The process-wide link to the shared configuration. Destroyed with the module's other statics at
// unload; releasing a configuration never touches it, only GetStaticSettings does.
struct CSharedConfig
{
    std::mutex lock;
    std::weak_ptr<IStaticSettings> config;
};

CSharedConfig& SharedConfig()
{
    static CSharedConfig shared;
    return shared;
}

}  // namespace

std::shared_ptr<IStaticSettings> GetStaticSettings()
{
    CSharedConfig& shared = SharedConfig();
    std::lock_guard<std::mutex> guard(shared.lock);
    std::shared_ptr<IStaticSettings> config = shared.config.lock();
    if (!config) {
        config = std::make_shared<CAudioPluginConfig>();
        shared.config = config;
    }
    return config;
}

}  // namespace Zephal::Audio::Plugin
