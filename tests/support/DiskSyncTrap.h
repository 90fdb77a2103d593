// Counts the store's disk syncs in this process and can kill the process just
// before or just after one of them, as a power cut or a kill would land. It
// sits between the store and the disk as the default file layer of the
// store's database library, so it must be installed before the store opens.
// For test probes; any thread.
#pragma once

namespace disk_sync_trap {

// Puts the trap under every store opened from now on.
void install();
// Starts counting from nothing. With killMoment above 0 the process is killed
// at that moment: moment 2n - 1 is just before sync n, moment 2n just after it.
void arm(int killMoment = 0);
// The syncs since the last arm.
int syncs();

}  // namespace disk_sync_trap
