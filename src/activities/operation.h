// The arithmetic a problem asks for, with one meaning in every activity that asks one (the stacked
// and number-sentence problems, the word problems) and in the menus that choose it.
#pragma once

enum class Operation { Addition, Subtraction, Multiplication };
