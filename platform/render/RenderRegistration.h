#pragma once

namespace letrova {

class ComponentRegistry;

// Registers "Camera" and "UiRoot".
void registerRenderComponents(ComponentRegistry& registry);

}  // namespace letrova
