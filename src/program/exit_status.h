// The exit statuses of a run.
#pragma once

constexpr int NormalEndStatus = 0;
constexpr int StartupFailureStatus = 1;
constexpr int SaveFailureStatus = 2;
