// SPDX-License-Identifier: GPL-2.0-or-later
// scripts/setup.sh run on stand-ins for dpkg-query, apt-get and sudo: which
// packages it counts as installed, and what a player sees while it installs.
#include <gtest/gtest.h>

#include <string>

#include "support/temp_tree.h"
#include "support/test_support.h"

namespace {

// dpkg-query answers as for a machine with "native" and "shared" installed for
// its own architecture and as architecture-independent, and "foreign" only for
// armhf; apt-get logs its calls, chatters, and fails an install when asked to.
const char *const DPKG_QUERY =
    "#!/bin/sh\n"
    "for last; do :; done\n"
    "case \"$last\" in\n"
    "  native) echo \"install ok installed $(dpkg --print-architecture)\" ;;\n"
    "  shared) echo \"install ok installed all\" ;;\n"
    "  foreign) echo \"install ok installed armhf\" ;;\n"
    "  removed) echo \"deinstall ok config-files $(dpkg --print-architecture)\" ;;\n"
    "  *) echo \"dpkg-query: no packages found matching $last\" >&2; exit 1 ;;\n"
    "esac\n";
const char *const APT_GET =
    "#!/bin/sh\n"
    "echo \"$*\" >> \"$(dirname \"$0\")/../apt-calls\"\n"
    "echo 'Reading package lists... Done'\n"
    "echo 'Building dependency tree... Done'\n"
    "if [ \"$1\" = install ] && [ -n \"$FAIL_INSTALL\" ]; then echo 'E: Unable to fetch some archives'; exit 100; fi\n";
const char *const SUDO = "#!/bin/sh\nexec \"$@\"\n";

struct SetupTree {
  TempTree tree;
  SetupTree() {
    tree.Write("scripts/setup.sh", ReadTextFile(CORVANE_SOURCE_DIR "/scripts/setup.sh"));
    tree.Write("bin/dpkg-query", DPKG_QUERY);
    tree.Write("bin/apt-get", APT_GET);
    tree.Write("bin/sudo", SUDO);
  }
  ProgramResult Run(const std::string &packages, const std::string &env = "") {
    std::string bin = tree.Path("bin");
    return RunProgram("chmod +x '" + bin + "'/* && " + env + " PATH='" + bin + "':\"$PATH\" sh '" +
                      tree.Path("scripts/setup.sh") + "' " + packages);
  }
  std::string AptCalls() { return FileExists(tree.Path("apt-calls")) ? ReadTextFile(tree.Path("apt-calls")) : ""; }
};

TEST(Setup, CountsOnlyThisArchitectureOrArchitectureFreePackagesAsInstalled) {
  SetupTree s;
  ProgramResult r = s.Run("native shared foreign removed absent");
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_EQ(s.AptCalls(), "update\ninstall -y --no-install-recommends foreign removed absent\n");
  // One line for the player; apt's own words go to the log.
  EXPECT_EQ(r.out, "Installing the Debian packages this needs: foreign removed absent (apt's output: " +
                       s.tree.Path("build/setup.log") + ")\n");
  EXPECT_NE(ReadTextFile(s.tree.Path("build/setup.log")).find("Reading package lists"), std::string::npos);
}

TEST(Setup, InstallsNothingWhenAllIsThere) {
  SetupTree s;
  ProgramResult r = s.Run("native shared");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(s.AptCalls(), "");
}

TEST(Setup, AFailedInstallNamesTheLog) {
  SetupTree s;
  ProgramResult r = s.Run("absent", "FAIL_INSTALL=1");
  EXPECT_NE(r.status, 0);
  EXPECT_NE(r.err.find("installing absent failed; apt's output is in " + s.tree.Path("build/setup.log")),
            std::string::npos)
      << r.err;
  EXPECT_EQ(r.out.find("Unable to fetch"), std::string::npos) << r.out;
  EXPECT_NE(ReadTextFile(s.tree.Path("build/setup.log")).find("E: Unable to fetch some archives"), std::string::npos);
}

}  // namespace
