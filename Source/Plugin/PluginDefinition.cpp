#include "Plugin/PluginDefinition.h"

namespace Zephal::Audio::Plugin {

const DataModel::Objects::CProductInfo* GetPluginProductInfo()
{
    // Immutable once built; the run time guards the first construction. The legal notice follows
    // "Copyright " wherever it is shown.
    static const DataModel::Objects::CProductInfo info("Vellmar's Orvane Multi", "1.91",
                                                       "(c) 2007-2011 Vellmar Audio. All rights reserved.",
                                                       "http://www.vellmaraudio.com");
    return &info;
}

bool IsMonoVariantSupported()
{
    return true;
}

std::int32_t GetPluginID()
{
    return static_cast<std::int32_t>((std::uint32_t('7') << 24) | (std::uint32_t('q') << 16) |
                                     (std::uint32_t('x') << 8) | std::uint32_t('3'));
}

double GetDefaultOutputRefreshRate()
{
    return 50.0;
}

}  // namespace Zephal::Audio::Plugin
