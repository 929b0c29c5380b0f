// Stands in for the product's description so that the registration export can be driven alone.
#include "support/FakeDescription.h"

#include "AAX/EffectDescription.h"

#include <stdexcept>

namespace ZephalExt::AAXPlugin {

namespace {

// Process-wide behaviour read by DescribePluginEffects; it starts at kMinimal, so a test that
// never calls SetDescriptionBehaviour gets the one-effect description.
Testing::EDescription s_Behaviour = Testing::EDescription::kMinimal;

}  // namespace

void Testing::SetDescriptionBehaviour(EDescription behaviour)
{
    s_Behaviour = behaviour;
}

// Builds one effect named "Test" with a single two-input component carrying one property, then
// registers it and the manufacturer; the kThrow check comes first, so a throwing run adds nothing
// to the collection.
int32_t DescribePluginEffects(AAX_ICollection& collection)
{
    if (s_Behaviour == Testing::EDescription::kThrow)
        throw std::runtime_error("description failed");
    AAX_IEffectDescriptor* effect = collection.NewDescriptor();
    effect->AddName("Test");
    AAX_IComponentDescriptor* component = effect->NewComponentDescriptor();
    component->AddAudioIn(2);
    AAX_IPropertyMap* map = component->NewPropertyMap();
    map->AddProperty(11, 1);
    effect->AddComponent(component);
    collection.AddEffect("com.test.effect", effect);
    collection.SetManufacturerName("Tester");
    return 0;
}

}  // namespace ZephalExt::AAXPlugin
