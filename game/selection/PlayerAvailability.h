// The one test of whether a racer can be raced: saved progress marks it unlocked, or the catalogue
// gives it away for free. The shop, the selection widgets and the lock icon all ask this.
#pragma once

bool isPlayerAvailable(int racer);
