#pragma once

#include "AAX/Ext/ExtEffectParameters.h"
#include "AAX/Ext/ExtParameter.h"
#include "AAX/Library/EffectGUI.h"
#include "AAX/Library/LinearTaperDelegate.h"
#include "AAX/PluginDisplayDelegate.h"

#include <string>
#include <vector>

namespace ZephalExt::AAXPlugin::Testing {

// A float host parameter over [min, max], printed with two decimals.
AAXExtParameter<float>* MakeParameter(const char* id, const char* name, float min, float max, float value);

// Effect parameters that define the given parameters at host initialisation and count their own
// destructions.
class CTestEffectParameters : public AAXExtEffectParameters
{
public:
    struct CDefinition
    {
        std::string m_Id;
        float m_Min;
        float m_Max;
        float m_Default;
    };

    explicit CTestEffectParameters(std::vector<CDefinition> definitions = {}, int* destructions = nullptr)
        : m_Definitions(std::move(definitions)), m_Destructions(destructions)
    {
    }
    ~CTestEffectParameters() override
    {
        if (m_Destructions)
            ++*m_Destructions;
    }

protected:
    int32_t DefineParameters() override;

private:
    std::vector<CDefinition> m_Definitions;
    int* m_Destructions;
};

// A GUI object that logs its view calls.
class CTestEffectGUI : public AAX_CEffectGUI
{
public:
    std::vector<std::string> m_Log;

    int32_t OnParameterUpdated(const char* id) override
    {
        m_Log.push_back(std::string("updated ") + id);
        return 0;
    }

protected:
    void CreateViewContents() override { m_Log.push_back("create"); }
    void AttachView() override { m_Log.push_back("attach"); }
    void DetachView() override { m_Log.push_back("detach"); }
};

}  // namespace ZephalExt::AAXPlugin::Testing
