// Planted: a folder that is on no floor.
#pragma once
