"""Helpers shared by the asset generators under tools/: the entries of scene and template
documents (scene.py) and the writing of JSON documents and PNG pictures (files.py).

A generator in tools/ imports them directly (its folder is on the import path); one in a
folder below tools/ puts tools/ on sys.path first."""
