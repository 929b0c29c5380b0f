#pragma once

namespace ZephalExt::AAXPlugin::Testing {

// How the test description behaves when the registration export runs it.
enum class EDescription
{
    kMinimal,  // one effect, one component with a property map
    kThrow     // throws from inside the description
};

void SetDescriptionBehaviour(EDescription behaviour);

}  // namespace ZephalExt::AAXPlugin::Testing
