#pragma once

// Identifiers of the data-model interfaces through which model objects are queried by text (a
// dynamic object answers a query by one of them with its view of that interface), and of the
// plug-in framework's classes that are named by identifier. One definition each for the whole
// process: the math and core interfaces and the registered classes carry their own
// (GetInterfaceIdentifier, TInterfaceIdentifier, GetClassIdentifier).
namespace Zephal::Runtime {

inline constexpr const char* ConstActionInterfaceId = "{4C631B07-8FDD-4987-9124-736B79C0F3E0}";
inline constexpr const char* ConstParamInfoInterfaceId = "{DFBF1DCC-A091-49ea-A2A0-6A347FDEB201}";
inline constexpr const char* CaptureParameterInterfaceId = "{0EDF723E-2CF6-4a83-A57A-8BEA35A7C866}";
inline constexpr const char* CaptureCurveInterfaceId = "{AED469E0-03FF-49c1-B1C6-EE8EFB1A691B}";
inline constexpr const char* CaptureSurfaceInterfaceId = "{98B642F9-935C-4f63-94FD-66A23E6E11B2}";
inline constexpr const char* CaptureStringInterfaceId = "{1D41C51D-D802-4836-BFC9-14D33EDE6974}";
inline constexpr const char* ConstCaptureParameterInterfaceId = "{99671D9A-E4F3-4fd8-BCCD-6F28E23A6B3F}";
inline constexpr const char* ConstCaptureCurveInterfaceId = "{AAFF14E1-90D5-4e7b-96A5-FB6FE8A42F04}";
inline constexpr const char* ConstCaptureSurfaceInterfaceId = "{72BCFC64-1048-4321-BA13-3A56808BD2F3}";
inline constexpr const char* ConstCaptureStringInterfaceId = "{30196F3F-B5D5-4571-930A-83D3F0E32D16}";
inline constexpr const char* ConstCollectionInterfaceId = "{678763D0-382C-4946-A1B9-5F13ACD72127}";
inline constexpr const char* CollectionInterfaceId = "{933F7F5A-E9E7-41f1-BD26-D139A3175F33}";

// The plug-in framework's default settings (named by identifier, not created through the registry)
// and its one registered class, which the framework's own start-up call registers.
inline constexpr const char* AudioPluginDefaultSettingsClassId = "{E3E4C470-BBE8-4383-BC84-49C4C2313F9E}";
inline constexpr const char* MIDICCSettingClassId = "{F6541269-6409-4db8-B203-22D1BA7AD106}";

// The kind of object an interface identifier asks for, as messages name it (": Unknown ", kind,
// " identifier (wrong object type)."): "parameter", "read only curve", ...; null for an identifier
// without a kind or one that names no model interface.
const char* GetInterfaceKind(const char* interfaceId);

}  // namespace Zephal::Runtime
