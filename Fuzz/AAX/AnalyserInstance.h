#pragma once

#include "AAX/EntryPoints.h"
#include "AAX/PluginParameters.h"
#include "AAXHost/Host.h"
#include "DSP/OrvaneMulti.h"
#include "Desktop/Services/PreferencesFolder.h"
#include "Support/TestFiles.h"
#include "support/TestPlugin.h"

#include <memory>

namespace ZephalExt::AAXPlugin::Fuzzing {

// One instance of the analyser in the stand-in host, over the linked binding, made at the first call
// and kept for the process; the per-user folder is a scratch folder.
inline AAXHost::CHostInstance& AnalyserInstance()
{
    struct CHolder
    {
        CHolder()
        {
            Zephal::Desktop::SetPreferencesFolderOverride(m_Preferences.GetPath().c_str());
            Testing::TestPlugin().m_MakeFilter = [] { return new ::PluginsFilters::COrvaneMulti(); };
            m_Host.Register();
            m_Instance = m_Host.CreateInstance(0, 0, {});
        }
        Zephal::TestSupport::CScratchFolder m_Preferences;
        AAXHost::CHost m_Host{{&ACFStartup, &ACFShutdown, &ACFCanUnloadNow, &ACFGetClassFactory, &ACFRegisterComponent,
                               &ACFRegisterPlugin}};
        std::unique_ptr<AAXHost::CHostInstance> m_Instance;
    };
    static CHolder holder;
    return *holder.m_Instance;
}

inline CAAXPluginParameters& ParametersOf(AAXHost::CHostInstance& instance)
{
    return *static_cast<CAAXPluginParameters*>(instance.GetParameters());
}

}  // namespace ZephalExt::AAXPlugin::Fuzzing
