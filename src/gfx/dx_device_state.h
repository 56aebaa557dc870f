// The device's state as Direct3D 9 callers set it (render, sampler and
// texture-stage states, textures, targets, transforms), kept here and handed
// to the backend just before a draw, translated and only where it changed.
#pragma once

// The default states after creation and after every reset; the multisample
// states follow the kept multisample type.
void DxDeviceState_ApplyDefaultStates(bool multisample);
// Drops the device's references on textures and targets (before a reset).
void DxDeviceState_ReleaseBindings();
// Releases the built-in program and every binding (device end).
void DxDeviceState_Shutdown();
