#pragma once
// Registers the member table of every class and enumeration of core/ (of no other folder),
// and connects core/ to what the folders below it announce or ask (core's LevelFlowEvents and
// the hooks docs/layers.md lists). A program calls the function of each folder it links,
// lowest layer first, as it starts (smk_register_types in cmake/Smackaroo.cmake), before
// anything is looked up by name. A second call does nothing.
//
// A new class registered with SMK_REGISTER (or enumeration with SMK_ENUM) in core/ is
// added here; the suite's layer check names any that is not.

namespace Torvik::Smackaroo::Scripts {

void RegisterCoreTypes();

}  // namespace Torvik::Smackaroo::Scripts
