cd DOSBOX
dosbox.exe -conf "..\dosbox_quest.conf" -conf "..\dosbox_quest_single.conf" -noconsole -c "exit"
