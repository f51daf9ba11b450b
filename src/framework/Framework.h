#pragma once
namespace framework {
// Back to a fresh framework: no models, no pool, catalogue unloaded (its builder kept), bus and texts cleared, no screens.
void ResetFramework();
}  // namespace framework
