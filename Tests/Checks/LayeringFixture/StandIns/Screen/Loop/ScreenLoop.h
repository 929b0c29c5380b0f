#pragma once

// A stand-in's lowest room: it includes no other room.
int ScreenLoopPass();
