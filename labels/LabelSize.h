/*
 * The three label sizes the operator chooses between.
 */
#pragma once

enum class LabelSize { Small, Medium, Large };
