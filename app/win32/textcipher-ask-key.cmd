@echo off
rem Starts textcipher.exe asking for its key text in a dialog before its
rem window appears: a shortcut cannot set a variable, so this does. start
rem returns at once, and this console closes with it.
set TEXTCIPHER_ASK_KEY=1
start "" "%~dp0textcipher.exe"
