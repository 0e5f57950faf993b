#pragma once
// Body actions of the tools and devices: firearms and magazines, building
// material, lights, information devices and the other gear that acts on the
// world. Registered with ItemActions before any catalogue build binds them.
namespace device_actions {

void RegisterAll();

}  // namespace device_actions
