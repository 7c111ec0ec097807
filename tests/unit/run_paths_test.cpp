/*
 * Checks how paths are built from the run directory: the config folder, the index file, and each
 * recording's file with its name kept as given plus ".EDB". Also checks that parentDirectory drops
 * the last component.
 */
#include "common/run_paths.h"

#include <gtest/gtest.h>

namespace vorsk {
namespace {

TEST(RunPaths, FormedFromTheRunDirectory) {
    EXPECT_EQ(configDirectoryPath("C:\\app"), "C:\\app\\config");
    EXPECT_EQ(indexPath("C:\\app"), "C:\\app\\luzhi.edb");
    EXPECT_EQ(recordingPath("C:\\app", "录制1"), "C:\\app\\config\\录制1.EDB");
    EXPECT_EQ(recordingPath("C:\\app", "a.b"), "C:\\app\\config\\a.b.EDB");
    EXPECT_EQ(recordingPath("C:\\app", ""), "C:\\app\\config\\.EDB");
    EXPECT_EQ(parentDirectory("C:\\app\\Vorsk.exe"), "C:\\app");
    EXPECT_EQ(parentDirectory("/tmp/x/Vorsk.exe"), "/tmp/x");
    EXPECT_EQ(parentDirectory("Vorsk.exe"), "");
}

}  // namespace
}  // namespace vorsk
