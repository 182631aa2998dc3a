#pragma once

/** The program entry: starts the engine, runs it until quit and returns the exit code. */
int gameMain();
