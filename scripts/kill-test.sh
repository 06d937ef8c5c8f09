#!/usr/bin/env bash
# The store's kill test at length: a child saves in a loop and is SIGKILLed at random moments RUNS times
# (default 10000; the test suite does 200); after each kill the store must pass its integrity check and hold
# every save the child had seen return. Then a child wins level after level and is killed RUNS/4 times: the
# store must hold whole wins only (coins, records, finds and the level order agree). Uses the test build
# (AddressSanitizer on the child too).
# Usage: scripts/kill-test.sh [RUNS]
set -euo pipefail
runs=${1:-10000}
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
if [ -x build/test/brittle_tests ]; then cmake --build --preset test -j "${BRITTLE_JOBS:-$(nproc)}" >/dev/null
else "$root/scripts/setup.sh" test >/dev/null; fi
BRITTLE_KILL_RUNS=$runs build/test/brittle_tests --gtest_filter='StoreKillTest.*:WinSaveTest.AKill*' --gtest_brief=1
echo "kill-test: $runs kills, every store sound and complete"
