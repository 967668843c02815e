"""The puzzle's content: board shapes, levels and pictures. docs/LEVELS.md describes the sources and the results."""
