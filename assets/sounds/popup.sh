# A panel opening: a short airy rise that lands on a soft note.
layer air 0.22 pinknoise
shape air bandpass 1800 3q lowpass 4000 fade q 0.12 0 0.1 gain -4
layer note 0.3 sine 587.33
shape note fade l 0.01 0 0.26
layer fifth 0.3 sine 880
shape fifth fade l 0.01 0 0.26 gain -8
delay note 0.1
delay fifth 0.1
mix mix air note fifth
peak=-9
fade_out=0.06
