#pragma once

int HighValue();
