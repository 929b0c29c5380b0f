#pragma once

// The lowest sub-layer of the higher library.
int HighBase();
