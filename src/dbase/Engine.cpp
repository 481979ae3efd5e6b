/*
 * Keeps two process-wide settings in file-local variables: the level for new tables, clamped to 4
 * to 7, and the index cache bound, at least 16 blocks.
 */
#include "dbase/Engine.h"

#include <algorithm>

namespace kq::dbase {

namespace {
int configuredLevel = 4;
std::size_t cacheBlocks = 65536;
}  // namespace

void Engine::setLevel(int level) { configuredLevel = std::clamp(level, 4, 7); }

int Engine::level() { return configuredLevel; }

void Engine::setIndexCacheBlocks(std::size_t blocks) {
    cacheBlocks = std::max<std::size_t>(blocks, 16);
}

std::size_t Engine::indexCacheBlocks() { return cacheBlocks; }

}  // namespace kq::dbase
