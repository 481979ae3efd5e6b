#include "dbase/Engine.h"

#include <algorithm>

namespace kq::dbase {

namespace {
int configuredLevel = 4;
}

void Engine::setLevel(int level) { configuredLevel = std::clamp(level, 4, 7); }

int Engine::level() { return configuredLevel; }

}  // namespace kq::dbase
