#pragma once

#include <cstddef>
#include <string>

namespace kq::dbase {

// The engine as the data module configures and reports it: the dBase level
// of new tables for this run and the fixed facts shown in the configuration
// dialog (version, driver, language driver, code page).
class Engine {
  public:
    static constexpr int kVersion = 500;  // reads as 5.0
    static constexpr const char* kDefaultDriver = "DBASE";
    static constexpr const char* kLanguageDriver = "DBWINUS0";
    static constexpr const char* kLanguageDriverDescription = "'ascii' ANSI";
    static constexpr int kCodePage = 1252;

    // Level of tables created without an explicit level; clamped to 4..7.
    static void setLevel(int level);
    static int level();

    // Blocks of 1 KiB each open index may keep in memory (32 MiB by
    // default); indexes opened afterwards use the new bound.
    static void setIndexCacheBlocks(std::size_t blocks);
    static std::size_t indexCacheBlocks();
};

}  // namespace kq::dbase
