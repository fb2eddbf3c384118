#pragma once

/** The window's pages, numbered as the interface, the menus and the game name them. */
namespace zorvel::page
{
inline constexpr int main = 0;
inline constexpr int granular = 1;
inline constexpr int filter = 2;
inline constexpr int delay = 3;
inline constexpr int reverb = 4;
inline constexpr int micromod = 5;
inline constexpr int sparks = 6;
inline constexpr int output = 7;
inline constexpr int count = 8;

/** Stands for the page that was current when the game level was entered. */
inline constexpr int remembered = 8;
} // namespace zorvel::page
